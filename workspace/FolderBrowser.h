#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ListBoxModel.h"
#include "RootFolderBox.h"

namespace trend {

class FolderScanCache;

// Which items of the file list's context menu are enabled.
struct EntryMenuState {
    bool openFolderEnabled = false;  // "Open Folder"
    bool editEnabled = false;        // "Edit"
};

// The data folder browser, the left region of the main window: the root-folder box, the device
// list, the folder trail and the file list, with the handlers that fill them and the file
// advance that moves the selection on after every file read. The window only mirrors it.
//
// Entries are told apart by the dot rule: a name with "." is a file, one without a folder.
// entryList holds bare names; FDataFolder is the folder whose trend files it lists.
class FolderBrowser {
public:
    RootFolderBox rootBox;
    std::string rootText;  // the data root deviceList lists
    ListBoxModel deviceList{"the device list"};
    // The folder trail: entry 0 the device folder (its DIAGDATA folder in that layout), each
    // further entry the previous one joined with a folder opened in entryList.
    ListBoxModel folderTrail{"the folder trail"};
    ListBoxModel entryList{"the file list"};  // sorted for good once a DIAGDATA device is opened
    std::string openedFromFolder;             // the folder the last entry was opened from
    std::string openedFromName;               // that folder's own name
    std::string openedEntryName;              // the name of the entry opened
    bool pluginLayout = true;  // "Generic PLUG-IN": the device has no DIAGDATA folder
    std::string FDataFolder;
    // The folder that the root text "RaDuvav" names: the program's summary folder, wherever
    // start-up found room for it, not a folder of that name below the current folder.
    std::string summaryFolder;
    std::string FTrendFileMark = "Trend";

    // Start-up: the first default root with device folders, else the second.
    void ChooseDefaultRoot(std::string_view first = kFirstDefaultRoot,
                           std::string_view second = kSecondDefaultRoot);
    // "Select Folder" with the folder the dialog returned; nullopt when it was cancelled.
    void selectRootFolder(const std::optional<std::string>& chosenFolder);
    // The text of the root-folder box changed: rescans deviceList and sets rootText.
    void listDevicesOfRootText();
    // Opens the device selected in deviceList: decides its layout and starts the trail.
    void openSelectedDevice();
    // Opens the folder selected in entryList, passing over empty folders. Raises ListIndexError
    // when the trail is empty (after the file advance emptied it); nothing is changed then.
    void openSelectedFolder();
    // Goes back up the trail to the entry before the selected one.
    void goBackUpTrail();
    EntryMenuState entryMenuState() const;

    // After every file read: selects the next trend file, walking on into the next folder.
    // false when the run ends (no further file for this device). walk keeps the listings of the
    // folders passed through: give every advance of a run the same one.
    bool AdvanceToNextFile(FolderScanCache& walk);

    // Positions the browser on the last folder of trail as if the user had opened its device and
    // walked down the trail: trail[0] is the device folder (its DIAGDATA folder in that layout).
    // Sets the layout, the trail, entryList (the folder's trend files and subfolders, nothing
    // selected; sorted for good in the DIAGDATA layout), the names of the last step and
    // FDataFolder. The data root stays as it is.
    void showFolder(const std::vector<std::string>& trail, bool diagDataLayout);

    // A browser standing where this one stands (the position: layout, trail, entryList, the
    // names of the last step, FDataFolder; and the trend file mark), without the data root, for
    // a walk to be tried before it is taken. takePosition takes the position a walk ended at.
    FolderBrowser positionCopy() const;
    void takePosition(const FolderBrowser& walk);

    // FDataFolder joined with the entry selected in entryList; nullopt when none is selected.
    std::optional<std::string> SelectedFilePath() const;

private:
    // The folder rootText names on the file system.
    std::string rootFolder() const;
    // The rest of the advance once the file list is used up: from the folder just finished on to
    // the next one with trend files.
    bool advanceFromFolder(FolderScanCache& walk);
    // The DIAGDATA layout's climb to the level above: the next folder there that holds a
    // subfolder, entering its first subfolder. false when there is none left.
    bool enterNextUpperFolder(FolderScanCache& walk);
    void fillWithSubFolders(std::string& path);
};

}  // namespace trend
