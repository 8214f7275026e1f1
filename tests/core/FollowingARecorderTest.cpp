#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "RecorderSimulator.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"
#include "TrendFileReader.h"

using namespace trend;
using trendtest::pointsOf;
using trendtest::readOnce;
using trendtest::RecordedDay;
using trendtest::RecorderSimulator;
using trendtest::TempFolder;

namespace {

// The file's bytes up to its last line end, as a file of its own.
std::string completeLinesOf(const std::string& path, const TempFolder& folder) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return folder.write("complete.csv", bytes.substr(0, bytes.rfind('\n') + 1));
}

// The reader following a file as the follow controller drives it: a load to start, then a
// look whenever the file may have changed; a file read again is loaded again.
struct Follower {
    TrendDataSet data;
    TrendFileReader reader{data};
    std::string path;
    int decimation = 0;

    void load() {
        SingleFileHooks hooks(path);
        const LoadResult result =
            reader.load({decimation, kDefaultRowLimit, LoadMode::Read}, hooks);
        if (result.error && !reader.followable()) {
            result.rethrowError();  // a complete line that cannot be read
        }
    }
    FollowOutcome look() {
        LoadResult result;
        const FollowOutcome outcome = reader.readAppended(nullptr, result);
        result.rethrowError();
        if (outcome == FollowOutcome::ReadAgain) {
            load();
        }
        return outcome;
    }
};

// A day written through 4096-byte blocks, followed from a first read that ends at one of the
// places a block can end, with a look after every block: the half line the first read met is
// never shown while following (the first look leaves the data set as reading the complete lines
// once gives), and at the end the data set equals reading the whole file once, gap points,
// decimation and null marks included.
TEST(FollowingARecorder, EqualsReadingTheFileOnceWhereverTheFirstReadEnded) {
    struct Case {
        const char* name;
        std::function<std::string(RecordedDay&)> firstPart;  // what the file holds at first
    };
    const auto intoTheLine = [](RecordedDay& day, const std::string& mark, size_t after) {
        std::string text = day.nextLines(4 + 150);
        const std::string line = day.peekLine();
        return text + day.next(line.find(mark) + after);
    };
    const Case cases[] = {
        {"at a line end", [](RecordedDay& day) { return day.nextLines(4 + 150); }},
        {"in a value: the half row is read as a row",
         [&](RecordedDay& day) { return intoTheLine(day, ",", 3); }},
        {"in the date: the read fails on the half row",
         [&](RecordedDay& day) { return intoTheLine(day, "/", 3); }},
        {"in a two-byte character", [&](RecordedDay& day) { return intoTheLine(day, "\xc3", 1); }},
        {"in the header", [](RecordedDay& day) { return day.next(60); }},
    };
    for (const int decimation : {0, 120}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", decimation " + std::to_string(decimation));
            TempFolder folder;
            RecordedDay day("REC", "2026/01/10 00:00:00", 30, 3, 160);  // a hole after row 160
            RecorderSimulator recorder;
            recorder.startFile(folder.path() + "/REC_Trend_1.csv");
            recorder.write(c.firstPart(day));
            recorder.flush();
            Follower follower;
            follower.path = recorder.path();
            follower.decimation = decimation;
            follower.load();
            follower.look();
            if (std::filesystem::file_size(recorder.path()) > day.header().size()) {
                EXPECT_EQ(pointsOf(follower.data),
                          readOnce(completeLinesOf(recorder.path(), folder), decimation))
                    << "the half line is not shown";
            }
            // On through blocks that end anywhere.
            for (int i = 0; i < 400; ++i) {
                const size_t before = recorder.fileBytes();
                recorder.write(day.nextLines(1));
                if (recorder.fileBytes() != before) {
                    follower.look();
                }
            }
            recorder.flush();
            follower.look();
            EXPECT_EQ(pointsOf(follower.data), readOnce(recorder.path(), decimation));
        }
    }
}

void noteSignal(int) {}

// A recorder on another thread writes while the file is followed, and a timer signal keeps
// interrupting both: what following gathered equals reading the finished file once.
TEST(FollowingARecorder, KeepsUpWithARecorderWritingAtTheSameTime) {
    TempFolder folder;
    RecorderSimulator recorder;
    recorder.startFile(folder.path() + "/REC_Trend_1.csv");
    RecordedDay day("REC", "2026/01/10 00:00:00", 1);
    recorder.write(day.nextLines(4 + 10));
    recorder.flush();
    Follower follower;
    follower.path = recorder.path();
    follower.load();

    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = noteSignal;  // no SA_RESTART: calls in progress may end with EINTR
    ::sigaction(SIGALRM, &action, &before);
    itimerval every{{0, 200}, {0, 200}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            recorder.write(day.nextLines(97));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        recorder.flush();
        done = true;
    });
    while (!done) {
        follower.look();
    }
    writer.join();
    follower.look();
    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    EXPECT_EQ(follower.data.Count(), 10u + 300u * 97u);
    EXPECT_EQ(pointsOf(follower.data), readOnce(recorder.path(), 0));
}

}  // namespace

namespace {

// A header line still being written may fail to read ("  " is no title yet): the file is read
// again once its header is whole, not given up.
TEST(FollowingARecorder, AHeaderLineThatFailsWhileWrittenIsReadAgainWhenWhole) {
    TempFolder folder;
    const std::string path = folder.write("f.csv", "a\r\nb\r\n  ");
    Follower follower;
    follower.path = path;
    follower.load();
    EXPECT_TRUE(follower.reader.followable());
    EXPECT_EQ(follower.look(), FollowOutcome::Unchanged);
    std::ofstream(path, std::ios::binary | std::ios::app)
        << "TAG 2021/03/15\r\nDate Time,PV\r\n2021/03/15 08:00:00,1\r\n";
    EXPECT_EQ(follower.look(), FollowOutcome::ReadAgain);
    EXPECT_EQ(pointsOf(follower.data), readOnce(path));
    EXPECT_EQ(follower.data.Count(), 1u);
}

}  // namespace
