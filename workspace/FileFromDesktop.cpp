/*
 * Opens a file named from outside the window as though the user had browsed down to it. trailTo
 * climbs from the file's folder until it meets a DIAGDATA folder or the root, and it decides the
 * layout and the trail. OpenFileFromDesktop first checks the file and lists its folder into a list
 * box of its own, sorted the way entryList will be. It touches the browser, through showFolder and
 * then the selection, only once the file is known to be listed, so every refusal leaves the
 * browser unchanged.
 */
#include "FileFromDesktop.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "FolderScan.h"
#include "MessageText.h"
#include "NameOrder.h"
#include "PlatformPath.h"

namespace trend {
namespace {

namespace fs = std::filesystem;

// The trail from the device folder down to folder, and whether the device has the DIAGDATA
// layout.
std::vector<std::string> trailTo(const fs::path& folder, bool& diagData) {
    std::vector<fs::path> levels;
    for (fs::path level = folder;; level = level.parent_path()) {
        // Each level goes to the front, so levels runs from the top down to folder.
        levels.insert(levels.begin(), level);
        // The name test comes before the root test, so folder itself may be the DIAGDATA folder;
        // /m/DIAGDATA/a/b gives [/m/DIAGDATA, /m/DIAGDATA/a, /m/DIAGDATA/a/b].
        if (SameNameIgnoringCase(level.filename().string(), "DIAGDATA")) {
            diagData = true;
            break;
        }
        if (level == level.root_path() || level.parent_path() == level) {
            // No DIAGDATA folder above: the plug-in layout, the device folder being the
            // parent of the file's folder.
            diagData = false;
            // Only the last two levels are kept: /m/dev/f collects [/, /m, /m/dev, /m/dev/f] and
            // keeps [/m/dev, /m/dev/f]; a folder just below the root keeps the root as its device
            // folder.
            if (levels.size() > 2) {
                levels.erase(levels.begin(), levels.end() - 2);
            }
            break;
        }
    }
    std::vector<std::string> trail;
    for (const fs::path& level : levels) {
        trail.push_back(level.string());
    }
    return trail;
}

}  // namespace

std::optional<std::string> OpenFileFromDesktop(FolderBrowser& browser, std::string_view path) {
    std::error_code error;
    // Errors land in error and are not checked here; a status that cannot be read has no known
    // type, so it reads as missing.
    const fs::path file = fs::absolute(fs::path(path), error).lexically_normal();
    const fs::file_status status = fs::status(file, error);
    const std::string shown = EscapedText(path);
    if (!fs::exists(status)) {
        return shown + ": no such file";
    }
    if (!fs::is_regular_file(status)) {
        return shown + " is not a file";
    }
    const std::string folder = file.parent_path().string();
    const std::string name = file.filename().string();

    bool diagData = false;
    const std::vector<std::string> trail = trailTo(file.parent_path(), diagData);
    // The sorting matches what showFolder leaves on entryList: sorted when entryList already is,
    // or for a DIAGDATA device.
    ListBoxModel entries("the file list", browser.entryList.Sorted() || diagData);
    ListFolderEntries(entries, folder, browser.FTrendFileMark);
    int position = -1;
    for (int i = 0; i < entries.Count(); ++i) {
        // Names are compared byte for byte, so the spelling must match the listing exactly.
        if (entries.Item(i) == name) {
            position = i;
            break;
        }
    }
    // A regular file reaches the listing only through the trend file mark, so a name that is not
    // found lacks it.
    if (position < 0) {
        return shown + ": the browser lists only trend files, whose names contain \"" +
               browser.FTrendFileMark + "\"";
    }

    browser.showFolder(trail, diagData);
    // The position is looked up again in entryList, which showFolder has just refilled, rather
    // than reusing position from the scratch list.
    browser.entryList.setItemIndex(browser.entryList.PositionOf(name));
    return std::nullopt;
}

}  // namespace trend
