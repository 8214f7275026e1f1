// What reading a trend file costs at the least on this machine, to set the reader's time
// against: the file mapped, its data rows split over the threads at line ends, and per row the
// date-time digits and each plain decimal turned into the correctly rounded double, as the
// reader's fast road does, with nothing checked and nothing kept but a sum.
//
// usage: trend_bench_parse_floor FILE [THREADS]   (default: every core)
// prints: rows ROWS seconds SECONDS sum SUM
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
constexpr size_t kHeaderLines = 4;
constexpr size_t kDateTimeBytes = 19;  // "yyyy/mm/dd hh:nn:ss"

int digit(char c) {
    return c - '0';
}

struct Part {
    double sum = 0.0;
    long rows = 0;
};

// Rows in [p, end); every line there ends in '\n' before end.
Part parseRows(const char* p, const char* end) {
    Part part;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (lineEnd - p <= static_cast<long>(kDateTimeBytes)) {
            p = lineEnd + 1;
            continue;
        }
        const long day =
            (digit(p[0]) * 1000 + digit(p[1]) * 100 + digit(p[2]) * 10 + digit(p[3])) * 372 +
            (digit(p[5]) * 10 + digit(p[6])) * 31 + digit(p[8]) * 10 + digit(p[9]);
        const long second = (digit(p[11]) * 10 + digit(p[12])) * 3600 +
                            (digit(p[14]) * 10 + digit(p[15])) * 60 + digit(p[17]) * 10 +
                            digit(p[18]);
        part.sum += static_cast<double>(day) + static_cast<double>(second) / 86400.0;
        p += kDateTimeBytes;
        while (*p != '\n') {
            ++p;  // the comma
            const bool negative = *p == '-';
            p += negative;
            unsigned long long mantissa = 0;
            int fraction = 0;
            bool inFraction = false;
            for (;; ++p) {
                const char c = *p;
                if (c >= '0' && c <= '9') {
                    mantissa = mantissa * 10 + static_cast<unsigned>(digit(c));
                    fraction += inFraction;
                } else if (c == '.') {
                    inFraction = true;
                } else if (c != 'N') {
                    break;
                }
            }
            const double value = static_cast<double>(mantissa) / kPow10[fraction % 19];
            part.sum += negative ? -value : value;
        }
        ++p;
        ++part.rows;
    }
    return part;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: trend_bench_parse_floor FILE [THREADS]\n");
        return 64;
    }
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size == 0) {
        std::perror(argv[1]);
        return 1;
    }
    const size_t size = static_cast<size_t>(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    const char* begin = static_cast<const char*>(mapped);
    const char* end = begin + size;
    while (end > begin && end[-1] != '\n') {
        --end;  // an unfinished last line is left out
    }
    const char* rows = begin;
    for (size_t line = 0; line < kHeaderLines && rows < end; ++line) {
        rows = static_cast<const char*>(std::memchr(rows, '\n', end - rows)) + 1;
    }
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::max(1, std::atoi(argv[2])))
                                      : std::max(1u, std::thread::hardware_concurrency());
    std::vector<const char*> cuts{rows};
    for (unsigned t = 1; t < threads; ++t) {
        const char* cut = rows + (end - rows) * t / threads;
        cut = std::max(cut, cuts.back());
        const void* newline = cut < end ? std::memchr(cut, '\n', end - cut) : nullptr;
        cuts.push_back(newline != nullptr ? static_cast<const char*>(newline) + 1 : end);
    }
    cuts.push_back(end);
    std::vector<Part> parts(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] { parts[t] = parseRows(cuts[t], cuts[t + 1]); });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    Part all;
    for (const Part& part : parts) {
        all.sum += part.sum;
        all.rows += part.rows;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("rows %ld seconds %.4f sum %.6g\n", all.rows, seconds, all.sum);
    return 0;
}
