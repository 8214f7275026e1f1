#include "FolderBrowser.h"

#include "FolderScan.h"
#include "FolderScanCache.h"
#include "NameOrder.h"
#include "PlatformPath.h"
#include "SummaryWriter.h"
#include "TextCodec.h"
#include "TrendErrors.h"

namespace trend {

void FolderBrowser::ChooseDefaultRoot(std::string_view first, std::string_view second) {
    for (std::string_view root : {first, second}) {
        rootText = root;
        rootBox.Text = root;
        ListSubFolders(deviceList, root);
        if (deviceList.Count() > 0) {
            return;
        }
    }
}

void FolderBrowser::selectRootFolder(const std::optional<std::string>& chosenFolder) {
    if (!chosenFolder) {
        return;
    }
    rootBox.AddIfAbsent(*chosenFolder);
    ListSubFolders(deviceList, *chosenFolder);
    rootText = *chosenFolder;
}

void FolderBrowser::listDevicesOfRootText() {
    rootText = rootBox.Text;
    if (rootText.empty()) {
        deviceList.Assign({});  // no root is not the top of the file system
        return;
    }
    ListSubFolders(deviceList, rootFolder());
}

std::string FolderBrowser::rootFolder() const {
    if (!summaryFolder.empty() &&
        UpperCase(rootText) == UpperCase(std::string(kSummaryFolderName))) {
        return summaryFolder;
    }
    return rootText;
}

// Lists the subfolders of path and sets pluginLayout; in the DIAGDATA layout path then names the
// DIAGDATA folder (in its own spelling, so that it resolves on a case-sensitive file system),
// whose subfolders are listed instead.
void FolderBrowser::fillWithSubFolders(std::string& path) {
    std::string diagData;
    pluginLayout = ListSubFolders(entryList, path, &diagData);
    if (!pluginLayout) {
        path = JoinPath(path, diagData);
        ListSubFolders(entryList, path);
    }
}

void FolderBrowser::openSelectedDevice() {
    const std::optional<std::string> device = deviceList.Selected();
    if (!device) {
        return;
    }
    folderTrail.Clear();
    std::string path = JoinPath(rootFolder(), *device);
    fillWithSubFolders(path);
    if (!pluginLayout) {
        entryList.setSorted(true);
    }
    folderTrail.Add(path);
}

void FolderBrowser::openSelectedFolder() {
    const std::optional<std::string> selected = entryList.Selected();
    if (!selected || selected->find('.') != std::string::npos) {
        return;
    }
    if (folderTrail.Count() == 0) {
        throw ListIndexError("cannot open \"" + *selected +
                             "\": the folder trail is empty, so there is no folder it lies in; "
                             "open a device folder first");
    }
    const std::vector<std::string> siblings = entryList.Items();
    size_t k = static_cast<size_t>(entryList.ItemIndex());
    openedFromFolder = folderTrail.Last();
    openedFromName = LastPathComponent(openedFromFolder);
    openedEntryName = *selected;
    std::string path = JoinPath(folderTrail.Last(), *selected);
    folderTrail.Add(path);
    for (;;) {
        ListSubFolders(entryList, path);
        if (entryList.Count() > 0) {
            return;
        }
        ListFolderEntries(entryList, path, FTrendFileMark);
        if (entryList.Count() > 0) {
            FDataFolder = path;
            return;
        }
        // An empty folder: the next sibling of the former listing is opened instead.
        if (++k >= siblings.size()) {
            return;
        }
        openedFromName = LastPathComponent(openedFromFolder);
        openedEntryName = siblings[k];
        path = JoinPath(openedFromFolder, siblings[k]);
        folderTrail.setItem(folderTrail.Count() - 1, path);
    }
}

void FolderBrowser::goBackUpTrail() {
    const int selected = folderTrail.ItemIndex();
    if (selected < 0) {
        return;
    }
    while (folderTrail.Count() > selected + 1) {
        folderTrail.Delete(folderTrail.Count() - 1);
    }
    if (folderTrail.Count() <= 1) {
        return;
    }
    std::string path = folderTrail.Item(folderTrail.Count() - 2);
    folderTrail.Delete(folderTrail.Count() - 1);
    fillWithSubFolders(path);
    const int found = entryList.PositionOf(openedEntryName);
    openedEntryName = LastPathComponent(path);
    if (found >= 0) {
        entryList.setItemIndex(found);
    }
}

EntryMenuState FolderBrowser::entryMenuState() const {
    const std::optional<std::string> selected = entryList.Selected();
    if (!selected) {
        return {false, false};
    }
    const bool isFile = selected->find('.') != std::string::npos;
    return {!isFile, isFile};
}

void FolderBrowser::showFolder(const std::vector<std::string>& trail, bool diagDataLayout) {
    const std::string& folder = trail.back();
    pluginLayout = !diagDataLayout;
    if (diagDataLayout) {
        entryList.setSorted(true);
    }
    ListFolderEntries(entryList, folder, FTrendFileMark);
    folderTrail.Clear();
    for (const std::string& level : trail) {
        folderTrail.Add(level);
    }
    if (trail.size() >= 2) {
        openedFromFolder = trail[trail.size() - 2];
        openedFromName = LastPathComponent(openedFromFolder);
    }
    openedEntryName = LastPathComponent(folder);
    FDataFolder = folder;
}

FolderBrowser FolderBrowser::positionCopy() const {
    FolderBrowser walk;
    walk.summaryFolder = summaryFolder;
    walk.FTrendFileMark = FTrendFileMark;
    walk.takePosition(*this);
    return walk;
}

void FolderBrowser::takePosition(const FolderBrowser& walk) {
    pluginLayout = walk.pluginLayout;
    folderTrail = walk.folderTrail;
    entryList = walk.entryList;
    openedFromFolder = walk.openedFromFolder;
    openedFromName = walk.openedFromName;
    openedEntryName = walk.openedEntryName;
    FDataFolder = walk.FDataFolder;
}

std::optional<std::string> FolderBrowser::SelectedFilePath() const {
    const std::optional<std::string> selected = entryList.Selected();
    if (!selected) {
        return std::nullopt;
    }
    return JoinPath(FDataFolder, *selected);
}

bool FolderBrowser::AdvanceToNextFile(FolderScanCache& walk) {
    const int selected = entryList.ItemIndex();
    if (selected != entryList.Count() - 1) {
        entryList.setItemIndex(selected + 1);
        return true;
    }
    return advanceFromFolder(walk);
}

// The folders the advance passes through are looked up in the run's listings; entryList is filled
// only with the listing it ends on. The listings are those ListFolderEntries would give, in the
// order of entryList.
bool FolderBrowser::advanceFromFolder(FolderScanCache& walk) {
    const bool sorted = entryList.Sorted();
    for (;;) {
        // The folder just finished, and its place among the entries of its parent.
        const std::string name = LastPathComponent(FDataFolder);
        FDataFolder = ParentPath(FDataFolder);
        const auto siblings = walk.names(FDataFolder, FTrendFileMark, sorted);
        const std::vector<std::string>& names = siblings->names();
        const int k = siblings->positionOf(name);
        if (k != static_cast<int>(names.size()) - 1) {
            // The next entry beside it (entry 0 when it is no longer there).
            FDataFolder = JoinPath(FDataFolder, names[static_cast<size_t>(k + 1)]);
        } else if (pluginLayout) {
            // Plug-in layout: the last folder of the device; its last entry stays selected.
            FDataFolder = JoinPath(FDataFolder, name);
            ListFolderEntries(entryList, FDataFolder, FTrendFileMark);
            entryList.setItemIndex(entryList.Count() - 1);
            return false;
        } else if (!enterNextUpperFolder(walk)) {
            return false;
        }
        const auto entries = FolderEntryNames(FDataFolder, FTrendFileMark, sorted);
        if (!entries->names().empty()) {
            entryList.Assign(entries->names());
            entryList.setItemIndex(0);
            return true;
        }
        // An empty folder is passed over.
    }
}

bool FolderBrowser::enterNextUpperFolder(FolderScanCache& walk) {
    const bool sorted = entryList.Sorted();
    const std::string name = LastPathComponent(FDataFolder);
    const std::string upperFolder = ParentPath(FDataFolder);
    const auto upper = walk.names(upperFolder, "", sorted);
    const std::vector<std::string>& years = upper->names();
    for (size_t next = static_cast<size_t>(upper->positionOf(name) + 1); next < years.size();
         ++next) {
        const std::string folder = JoinPath(upperFolder, years[next]);
        const auto subFolders = walk.names(folder, "", sorted);
        if (subFolders->names().empty()) {
            continue;  // a folder without subfolders is passed over
        }
        FDataFolder = JoinPath(folder, subFolders->names().front());
        return true;
    }
    // The end of the device's data: entryList shows the folders of the upper level, nothing
    // selected, and the trail loses its last two entries.
    FDataFolder = upperFolder;
    entryList.Assign(years);
    for (int i = 0; i < 2 && folderTrail.Count() > 0; ++i) {
        folderTrail.Delete(folderTrail.Count() - 1);
    }
    return false;
}

}  // namespace trend
