#pragma once

#include <string>

#include "FolderBrowser.h"
#include "Regional.h"
#include "TrendFileReader.h"
#include "TrendViewState.h"

namespace trend {

// What one look at the followed file did.
enum class FollowStep {
    Off,              // following is off: nothing was looked at
    NothingToFollow,  // no file has been read yet; following starts with the next file read
    Unchanged,        // no new complete line, and the recorder has started no next file
    Appended,         // new rows were read and shown
    ReadAgain,        // the file was replaced or cut short, and was read again from the start
    NextFile,         // the recorder's next file was read and added; the browser shows it
};

struct FollowResult {
    FollowStep step = FollowStep::Off;
    std::string lookedAt;  // the file followed when the look began
    std::string followed;  // the file followed after it: lookedAt, or the recorder's next file
    // Why following stopped, for the status line: "follow stopped: " and the error; empty
    // while it goes on.
    std::string stopText;

    bool stopped() const { return !stopText.empty(); }
};

// Following the file read last as the recorder appends to it. The window watches the file and
// asks for a look when it changes, and now and then; the controller decides what happens:
// - new complete lines are read from where the last read stopped, with the reader's rules
//   carried on, and shown: the time window moves with the end of the data when it showed that
//   end, and otherwise stays where the user put it;
// - a file that was replaced or cut short is read again from the start (read mode);
// - when nothing was added, the recorder's next file is looked for as the file advance of a
//   consecutive run finds it, from a browser opened on the followed file; when it exists, it
//   is added to the trend and the browser moves on to it;
// - a row that cannot be read stops following (after what was read before it is shown).
// The position in the followed file is the reader's, which carries the row rules on.
class FollowController {
public:
    FollowController(TrendViewState& state, TrendFileReader& reader, FolderBrowser& browser,
                     const RegionalSettings& regional);

    // Whether following is on: the window's switch. A look that stops following says so in
    // its result, and the window switches it off.
    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }

    // The file read last, as it was opened; empty until a file has been read to its end.
    const std::string& followedFile() const { return reader_.followedFile(); }

    // One look: decimationSeconds is what a load would take from the decimation box now.
    FollowResult look(int decimationSeconds);
    const FollowResult& last() const { return last_; }

private:
    FollowStep readNextFile(const std::string& followed, int decimationSeconds);

    TrendViewState& state_;
    TrendFileReader& reader_;
    FolderBrowser& browser_;
    const RegionalSettings& regional_;
    bool on_ = false;
    FollowResult last_;
};

}  // namespace trend
