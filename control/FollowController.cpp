/*
 * Carries out one look at the followed file for the window. look checks the switch and the
 * reader's followed file, then lets the reader take appended lines through a LoadIntoView in add
 * mode, and dispatches on the outcome to a fresh read, a stop, or a search for the recorder's next
 * file. added_ remembers where the rows of a next file added by following begin, so that a
 * replaced next file can be cut out and added again. revisionSeen_ drops that note once anything
 * else has changed the data set. Read errors and other std::exception failures inside the look end
 * up in the returned result as a stopped look.
 */
#include "FollowController.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "AppendedLineReader.h"
#include "FileFromDesktop.h"
#include "FolderScanCache.h"
#include "LoadIntoView.h"
#include "MessageText.h"
#include "TrendErrors.h"

namespace trend {
namespace {

void say(FollowResult& result, std::string reason, std::string detail, std::string file) {
    result.reason = std::move(reason);
    result.detail = std::move(detail);
    result.file = std::move(file);
}

// The short reason doubles as the detail, as there is nothing longer to show.
void stop(FollowResult& result, const std::string& reason, std::string file) {
    result.stopped = true;
    say(result, reason, reason, std::move(file));
}

// A read error: in a few words what is wrong ("'x' is not a number"), and in whole without the
// file name it starts with ("line 9: 'x' is not a number in '...'").
void stop(FollowResult& result, const TrendReadError& error) {
    const std::string what = error.what();
    const std::string lead = EscapedText(error.file()) + " ";
    const std::string detail = what.rfind(lead, 0) == 0 ? what.substr(lead.size()) : what;
    const std::string line = "line " + std::to_string(error.line()) + ": ";
    std::string reason = detail.rfind(line, 0) == 0 ? detail.substr(line.size()) : detail;
    // Cuts at whichever of " in '" or "; " comes first. When neither occurs, both finds are npos
    // and the whole text stays, so "'x' is not a number in '...'" becomes "'x' is not a number".
    reason = reason.substr(0, std::min(reason.find(" in '"), reason.find("; ")));
    result.stopped = true;
    say(result, reason, detail, error.file());
}

}  // namespace

FollowController::FollowController(TrendViewState& state, TrendFileReader& reader,
                                   FolderBrowser& browser, const RegionalSettings& regional)
    : state_(state), reader_(reader), browser_(browser), regional_(regional) {}

FollowResult FollowController::look(int decimationSeconds) {
    FollowResult result;
    // The default result, step Off, is still stored as last_, so last() shows no look from before
    // the switch went off.
    if (!on_) {
        return last_ = result;
    }
    result.lookedAt = reader_.followedFile();
    if (result.lookedAt.empty()) {
        result.step = FollowStep::NothingToFollow;
        say(result, "nothing to follow yet",
            "nothing to follow yet: the file read next is followed", "");
        return last_ = result;
    }
    if (state_.data.revision() != revisionSeen_) {
        added_.reset();  // a load since the last look: the rows are no longer following's
    }
    const std::string& followed = result.lookedAt;
    result.step = FollowStep::Unchanged;
    try {
        // Asked before any rows are read: whether the time window moves with the end depends on
        // what it showed before the new rows came.
        const bool windowAtEnd = WindowShowsTheEnd(state_);
        LoadResult appended;
        LoadIntoView view(state_, regional_, LoadMode::Add);
        switch (reader_.readAppended(&view, appended)) {
            case FollowOutcome::Appended:
                result.step = FollowStep::Appended;
                ShowFollowedRows(state_, regional_, windowAtEnd);
                // Rows taken before a failing line are shown first; the error then stops following
                // through the catch below.
                appended.rethrowError();
                break;
            case FollowOutcome::ReadAgain:
                result.step = FollowStep::ReadAgain;
                readAgain(followed, decimationSeconds, windowAtEnd);
                break;
            case FollowOutcome::Lost:
                stop(result, appended.unopenedReason, appended.unopenedFile);
                break;
            case FollowOutcome::Unchanged:
                // A next file is looked for only when nothing was appended, so all of the followed
                // file's complete lines are read before moving on.
                result.step = readNextFile(followed, decimationSeconds, windowAtEnd, result);
                break;
        }
    } catch (const TrendReadError& error) {
        stop(result, error);
    } catch (const std::exception& error) {
        stop(result, error.what(), reader_.followedFile());
    }
    // Read after the step, so a next file that was added is reported here as the followed file.
    result.followed = reader_.followedFile();
    // Taken after this look's own loads, so that they do not count as a change from elsewhere at
    // the next look.
    revisionSeen_ = state_.data.revision();
    return last_ = result;
}

void FollowController::readAgain(const std::string& followed, int decimationSeconds,
                                 bool windowAtEnd) {
    // The added next file can be cut out only while the rows before it are untouched. RemoveRows
    // then drops everything from rowsBefore on, and the file is added again so that the earlier
    // days stay.
    if (added_ && added_->path == followed && rowsBeforeStand(*added_)) {
        TrendDataSet& data = state_.data;
        data.RemoveRows(added_->rowsBefore, data.Count() - added_->rowsBefore);
        reader_.goOnWithNextLoad();
        loadFollowed(followed, LoadMode::Add, decimationSeconds, windowAtEnd);
        return;
    }
    // Otherwise the note no longer applies, and a read of the followed file replaces the whole
    // data set.
    added_.reset();
    loadFollowed(followed, LoadMode::Read, decimationSeconds, windowAtEnd);
}

FollowStep FollowController::readNextFile(const std::string& followed, int decimationSeconds,
                                          bool windowAtEnd, FollowResult& result) {
    // A walk from the followed file, taken by the browser only when the next file was read.
    FolderBrowser walk = browser_.positionCopy();
    FolderScanCache listings;
    // When OpenFileFromDesktop reports true for the followed file, or the advance finds no further
    // file, nothing changes and the browser is left alone.
    if (OpenFileFromDesktop(walk, followed) || !walk.AdvanceToNextFile(listings)) {
        return FollowStep::Unchanged;
    }
    const std::optional<std::string> path = walk.SelectedFilePath();
    if (!path || *path == followed || !std::filesystem::is_regular_file(*path)) {
        return FollowStep::Unchanged;
    }
    // Four complete lines are awaited before the file is touched; until then the look reports
    // WaitingForHeader and the data set stays as it is.
    if (!HasCompleteLines(*path, 4)) {
        // The recorder creates its next file and writes the header a moment later.
        say(result, "no header yet", "waiting for the header lines of the recorder's next file",
            *path);
        return FollowStep::WaitingForHeader;
    }
    TrendDataSet& data = state_.data;
    // Pending rows are committed first, so that Count, MaxXValue and times describe every row
    // before the new file.
    data.commitPending();
    const auto times = data.times();
    AddedFile added{*path, data.Count(), data.MaxXValue(), 0};
    // belowEnd counts the points earlier than earlierEnd: with times 1, 2, 5, 5 and earlierEnd 5
    // it is 2, leaving out the two points at 5.
    added.belowEnd = static_cast<size_t>(
        std::lower_bound(times.begin(), times.end(), added.earlierEnd) - times.begin());
    // The note is set before the load, but the browser takes the walk's position only after
    // loadFollowed returns; when the load throws, the browser stays on the followed file.
    added_ = added;
    reader_.goOnWithNextLoad();
    loadFollowed(*path, LoadMode::Add, decimationSeconds, windowAtEnd);
    browser_.takePosition(walk);
    return FollowStep::NextFile;
}

void FollowController::loadFollowed(const std::string& path, LoadMode mode, int decimationSeconds,
                                    bool windowAtEnd) {
    SingleFileHooks hooks(path);
    try {
        LoadAndShow(state_, reader_, {decimationSeconds, kDefaultRowLimit, mode}, hooks, regional_);
    } catch (...) {
        if (!reader_.followable() || reader_.followedFile() != path) {
            throw;
        }
        // It failed on its last line, which the recorder is still writing.
    }
    LoadResult taken;
    LoadIntoView view(state_, regional_, LoadMode::Add);
    // An appended read right after the load takes back a row read from a last line that still
    // lacks its line end, or adds lines that came in meanwhile.
    if (reader_.readAppended(&view, taken) == FollowOutcome::Appended) {
        ShowFollowedRows(state_, regional_, windowAtEnd);
    }
    taken.rethrowError();
}

bool FollowController::rowsBeforeStand(const AddedFile& added) const {
    // Points of the added file that lie before earlierEnd would stand among the earlier ones;
    // points at earlierEnd come after them, as points of one time keep the order they came in.
    const TrendDataSet& data = state_.data;
    const auto times = data.times();
    // A row of the added file that lands before earlierEnd raises this count. Example: rowsBefore
    // 100 and belowEnd 97, then an added point earlier than earlierEnd makes it 98, and the rows
    // can no longer be cut at 100.
    return added.rowsBefore > 0 && data.Count() >= added.rowsBefore &&
           static_cast<size_t>(std::lower_bound(times.begin(), times.end(), added.earlierEnd) -
                               times.begin()) == added.belowEnd;
}

}  // namespace trend
