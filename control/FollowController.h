#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FolderBrowser.h"
#include "Regional.h"
#include "TrendFileReader.h"
#include "TrendViewState.h"

namespace trend {

// What one look at the followed file did.
enum class FollowStep {
    Off,               // following is off: nothing was looked at
    NothingToFollow,   // no file has been read yet; the file read next is followed
    Unchanged,         // no new complete line, and the recorder has started no next file
    Appended,          // new rows were read and shown, or a row of a half line was taken back
    ReadAgain,         // the file was replaced or cut short, and was read again from the start
    NextFile,          // the recorder's next file was read and added; the browser shows it
    WaitingForHeader,  // the recorder's next file has no complete header yet: the rows stay
};

struct FollowResult {
    FollowStep step = FollowStep::Off;
    std::string lookedAt;  // the file followed when the look began
    std::string followed;  // the file followed after it: lookedAt, or the recorder's next file
    // Following stopped: the window switches it off. What was read before stays shown.
    bool stopped = false;
    // For the status line: the reason in a few words, and the file it is about; empty when all
    // goes well. detail is the whole reason, for a tool tip and the log: "line 9: 'x' is not a
    // number in '...'" where the reason is "'x' is not a number".
    std::string reason;
    std::string detail;
    std::string file;

    // Whether the data set or the texts shown changed.
    bool changedView() const {
        return stopped || step == FollowStep::Appended || step == FollowStep::ReadAgain ||
               step == FollowStep::NextFile;
    }
};

// Following the file read last as the recorder appends to it. The window watches the file and
// asks for a look when it changes, and now and then; the controller decides what happens:
// - new complete lines are read from the end of the last complete line, with the reader's
//   rules carried on, and shown: the time window moves with the end of the data when it showed
//   that end, and otherwise stays where the user put it. A last line without its line end is
//   never shown: when the read that started following took it as a row, that row is taken
//   back, and the line is read once its line end has come;
// - a file that was replaced or cut short is read again from the start: in read mode, or, for
//   the recorder's next file that following added, in add mode after its rows were taken out,
//   so that the days before it stay;
// - when nothing was added, the recorder's next file is looked for as the file advance of a
//   consecutive run finds it, from a browser opened on the followed file; once its header
//   lines are complete it is added as the run would add it (the sample interval carried on),
//   and the browser moves on to it; until then the rows on the chart stay;
// - a row that cannot be read, a run of bytes without a line end longer than the reader's line
//   limit, or a followed file that disappears or becomes a folder stops following, with the
//   reason and the file for the status line.
class FollowController {
public:
    FollowController(TrendViewState& state, TrendFileReader& reader, FolderBrowser& browser,
                     const RegionalSettings& regional);

    // Whether following is on: the window's switch. A look that stops following says so in
    // its result, and the window switches it off.
    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }

    // The file read last, as it was opened; empty until a file has been read.
    const std::string& followedFile() const { return reader_.followedFile(); }

    // One look: decimationSeconds is what a load would take from the decimation box now.
    FollowResult look(int decimationSeconds);
    const FollowResult& last() const { return last_; }

private:
    // Where the rows of the recorder's next file begin, once following added it.
    struct AddedFile {
        std::string path;
        size_t rowsBefore = 0;     // the points before it
        TDateTime earlierEnd = 0;  // the last time before it
        size_t belowEnd = 0;       // the points before it earlier than earlierEnd
    };

    void readAgain(const std::string& followed, int decimationSeconds, bool windowAtEnd);
    FollowStep readNextFile(const std::string& followed, int decimationSeconds, bool windowAtEnd,
                            FollowResult& result);
    // Loads path and shows it; a last line still being written is taken back (when the load
    // failed on it, the error does not count).
    void loadFollowed(const std::string& path, LoadMode mode, int decimationSeconds,
                      bool windowAtEnd);
    // Whether the points before the added file are still points 0 .. rowsBefore - 1.
    bool rowsBeforeStand(const AddedFile& added) const;

    TrendViewState& state_;
    TrendFileReader& reader_;
    FolderBrowser& browser_;
    const RegionalSettings& regional_;
    bool on_ = false;
    FollowResult last_;
    std::optional<AddedFile> added_;
    // The data set's revision after the last look: another change (a load) drops added_.
    uint64_t revisionSeen_ = 0;
};

}  // namespace trend
