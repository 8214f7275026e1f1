// trend-recorder: the recorder simulator driven by commands, one a line on standard input, for
// tests in other languages. After each command it prints "ok FILE_BYTES BUFFERED" (or
// "error TEXT") on standard output and flushes it.
//   file PATH                         flushes and closes the file, creates PATH empty
//   day DEVICE DATE TIME INTERVAL COLUMNS
//                                     what the stream of the next file holds (DATE TIME as
//                                     yyyy/mm/dd hh:nn:ss)
//   bytes N                           the next N bytes of the stream, through the buffer
//   lines N                           the stream up to the N-th line end from here
//   peek                              prints the rest of the line begun: "ok ... TEXT"
//   flush                             what the buffer holds, to the file
//   cut N | hole N                    cuts the file to N bytes | adds N bytes without a line end
//   replace                           puts a new file with the same bytes in place of the file
// The buffer holds 4096 bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "RecorderSimulator.h"

int main() {
    trendtest::RecorderSimulator recorder;
    trendtest::RecordedDay day("DEV", "2026/01/10 00:00:00", 60);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string extra;
        try {
            unsigned long long n = 0;
            if (command == "file") {
                std::string path;
                std::getline(words >> std::ws, path);
                recorder.startFile(path);
            } else if (command == "day") {
                std::string device, date, time;
                int interval = 60, columns = 3;
                words >> device >> date >> time >> interval >> columns;
                day = trendtest::RecordedDay(device, date + " " + time, interval, columns);
            } else if (command == "bytes" && words >> n) {
                recorder.write(day.next(static_cast<size_t>(n)));
            } else if (command == "lines" && words >> n) {
                recorder.write(day.nextLines(static_cast<long>(n)));
            } else if (command == "peek") {
                extra = " " + day.peekLine();
                while (!extra.empty() && (extra.back() == '\n' || extra.back() == '\r')) {
                    extra.pop_back();
                }
            } else if (command == "flush") {
                recorder.flush();
            } else if (command == "cut" && words >> n) {
                recorder.cut(n);
            } else if (command == "hole" && words >> n) {
                recorder.appendHole(n);
            } else if (command == "replace") {
                recorder.flush();
                std::ifstream in(recorder.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                recorder.replace(bytes);
            } else {
                std::printf("error unknown command: %s\n", line.c_str());
                std::fflush(stdout);
                continue;
            }
            std::printf("ok %llu %zu%s\n", static_cast<unsigned long long>(recorder.fileBytes()),
                        recorder.buffered(), extra.c_str());
        } catch (const std::exception& error) {
            std::printf("error %s\n", error.what());
        }
        std::fflush(stdout);
    }
    return 0;
}
