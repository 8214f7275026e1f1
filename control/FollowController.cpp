#include "FollowController.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "FileFromDesktop.h"
#include "FolderScanCache.h"
#include "LoadIntoView.h"

namespace trend {

FollowController::FollowController(TrendViewState& state, TrendFileReader& reader,
                                   FolderBrowser& browser, const RegionalSettings& regional)
    : state_(state), reader_(reader), browser_(browser), regional_(regional) {}

FollowResult FollowController::look(int decimationSeconds) {
    FollowResult result;
    if (!on_) {
        return last_ = result;
    }
    result.lookedAt = reader_.followedFile();
    if (result.lookedAt.empty()) {
        result.step = FollowStep::NothingToFollow;
        return last_ = result;
    }
    const std::string& followed = result.lookedAt;
    try {
        const bool windowAtEnd = WindowShowsTheEnd(state_);
        LoadResult appended;
        switch (reader_.readAppended(nullptr, appended)) {
            case FollowOutcome::Appended:
                result.step = FollowStep::Appended;
                ShowFollowedRows(state_, regional_, windowAtEnd);
                appended.rethrowError();
                break;
            case FollowOutcome::ReadAgain: {
                result.step = FollowStep::ReadAgain;
                SingleFileHooks hooks(followed);
                LoadAndShow(state_, reader_, {decimationSeconds, kDefaultRowLimit, LoadMode::Read},
                            hooks, regional_);
                break;
            }
            case FollowOutcome::Unchanged:
                result.step = readNextFile(followed, decimationSeconds);
                break;
        }
    } catch (const std::exception& error) {
        result.stopText = std::string("follow stopped: ") + error.what();
    }
    result.followed = reader_.followedFile();
    return last_ = result;
}

FollowStep FollowController::readNextFile(const std::string& followed, int decimationSeconds) {
    // A walk from the followed file, taken by the browser only when the next file was read.
    FolderBrowser walk = browser_.positionCopy();
    FolderScanCache listings;
    if (OpenFileFromDesktop(walk, followed) || !walk.AdvanceToNextFile(listings)) {
        return FollowStep::Unchanged;
    }
    const std::optional<std::string> path = walk.SelectedFilePath();
    if (!path || *path == followed || !std::filesystem::is_regular_file(*path)) {
        return FollowStep::Unchanged;
    }
    SingleFileHooks hooks(*path);
    LoadAndShow(state_, reader_, {decimationSeconds, kDefaultRowLimit, LoadMode::Add}, hooks,
                regional_);
    browser_.takePosition(walk);
    return FollowStep::NextFile;
}

}  // namespace trend
