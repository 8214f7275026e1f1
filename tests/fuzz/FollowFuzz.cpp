// Following a file as it grows. The input is cut into appends at fuzzed byte positions (in a
// line, in a character, empty appends, a header split in two), written by the recorder
// simulator; the reader follows it as the window does: a load to start, then a look after every
// append, a load again when it says so. What following gathered must equal reading the whole
// file once, and a file that cannot be read must stop following at the same line.
//
// Input: byte 0 gives the number of cuts n (modulo 9); then n cut positions, two bytes each
// (little-endian, modulo the file's size + 1); then the decimation text and a line end; then the
// file. A file that does not end in a line end gets one: the recorder finishes its last line.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "NumberText.h"
#include "RecorderSimulator.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"
#include "TrendFileReader.h"

namespace {

struct Outcome {
    std::vector<std::vector<double>> points;
    long errorLine = 0;  // 0: read without error
};

long lineOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const trend::TrendReadError& read) {
        return read.line();
    } catch (const std::exception& other) {
        trendfuzz::Fail(std::string("an error that names no line: ") + other.what());
    }
}

// One reader each for all inputs, so that their buffers are not made anew for each.
trend::TrendDataSet& followedData() {
    static trend::TrendDataSet data;
    return data;
}
trend::TrendFileReader& followingReader() {
    static trend::TrendFileReader reader(followedData());
    return reader;
}

class Follower {
public:
    Follower(const std::string& path, int decimation) : path_(path), decimation_(decimation) {
        data_ = trend::TrendDataSet();
    }

    // false once following has stopped.
    bool load() {
        trend::SingleFileHooks hooks(path_);
        const trend::LoadResult result =
            reader_.load({decimation_, trend::kDefaultRowLimit, trend::LoadMode::Read}, hooks);
        if (result.error && !reader_.followable()) {
            errorLine_ = lineOf(result.error);
            return false;
        }
        return look();  // takes back a row read from a half line
    }
    bool look() {
        trend::LoadResult result;
        const trend::FollowOutcome outcome = reader_.readAppended(nullptr, result);
        if (result.error) {
            errorLine_ = lineOf(result.error);
            return false;
        }
        if (outcome == trend::FollowOutcome::Lost) {
            trendfuzz::Fail("the growing file was lost: " + result.unopenedReason);
        }
        return outcome == trend::FollowOutcome::ReadAgain ? load() : true;
    }
    Outcome outcome() const { return {trendtest::pointsOf(data_), errorLine_}; }

private:
    std::string path_;
    int decimation_;
    trend::TrendDataSet& data_ = followedData();
    trend::TrendFileReader& reader_ = followingReader();
    long errorLine_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const size_t cutCount = data[0] % 9;
    if (size < 1 + 2 * cutCount) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1 + 2 * cutCount,
                                size - 1 - 2 * cutCount);
    const size_t lineEnd = rest.find('\n');
    if (lineEnd == std::string_view::npos) {
        return 0;
    }
    const int decimation = trend::StrToIntDef(std::string(rest.substr(0, lineEnd)), 0);
    std::string file(rest.substr(lineEnd + 1));
    if (file.empty() || file.back() != '\n') {
        file += '\n';
    }
    std::vector<size_t> cuts;
    for (size_t i = 0; i < cutCount; ++i) {
        const size_t at = data[1 + 2 * i] | (size_t{data[2 + 2 * i]} << 8);
        cuts.push_back(at % (file.size() + 1));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(file.size());

    static const trendfuzz::ScratchFile scratch("followed.csv");
    static const trendfuzz::ScratchFile whole("whole.csv");
    whole.write(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    Outcome once;
    {
        static trend::TrendDataSet onceData;
        static trend::TrendFileReader onceReader(onceData);
        onceData = trend::TrendDataSet();
        trend::SingleFileHooks hooks(whole.path());
        const trend::LoadResult result =
            onceReader.load({decimation, trend::kDefaultRowLimit, trend::LoadMode::Read}, hooks);
        once = {trendtest::pointsOf(onceData), result.error ? lineOf(result.error) : 0};
    }

    trendtest::RecorderSimulator recorder;
    recorder.startFile(scratch.path());
    Follower follower(scratch.path(), decimation);
    size_t written = 0;
    bool going = true;
    for (size_t i = 0; i < cuts.size() && going; ++i) {
        recorder.write(std::string_view(file).substr(written, cuts[i] - written));
        recorder.flush();
        written = cuts[i];
        going = i == 0 ? follower.load() : follower.look();
    }
    const Outcome followed = follower.outcome();
    if (followed.errorLine != once.errorLine) {
        trendfuzz::Fail("following stopped at line " + std::to_string(followed.errorLine) +
                        ", reading once at line " + std::to_string(once.errorLine));
    }
    if (followed.points != once.points) {
        trendfuzz::Fail("following gathered other points than reading the file once");
    }
    return 0;
}
