/*
 * Reads folder listings and shapes them into the name lists that the browser shows and walks.
 * ReadFolderEntries reads a folder with opendir and readdir, marks each entry as a folder or not,
 * and orders the entries by upper-cased name. The other functions filter that result:
 * ListSubFolders keeps the folders and sets a DIAGDATA folder apart. ListedNames keeps marked
 * names and folders, re-sorted when asked, inside a NameListing that cannot be changed, shared
 * through a shared_ptr. FolderEntryNames and ListFolderEntries read the folder again on every
 * call.
 */
#include "FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "NameOrder.h"
#include "PlatformPath.h"
#include "TextCodec.h"

namespace trend {

bool ReadFolderEntries(std::string_view folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    // folder + delimiter, so that "" is the top folder and "C:" the top of drive C.
    const std::string fsFolder = ToFileSystemPath(std::string(folder) + kPathDelimiter);
    DIR* dir = ::opendir(fsFolder.c_str());
    if (dir == nullptr) {
        return false;
    }
    std::vector<FolderEntry> found;
    bool complete = true;
    for (;;) {
        // readdir returns nullptr both at the end and on an error, so errno is cleared first and
        // is the only way to tell the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            complete = errno == 0;
            break;
        }
        // This also drops "." and "..".
        if (entry->d_name[0] == '\0' || entry->d_name[0] == '.') {
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        // When the file system gives no type, or the entry is a link, fstatat without
        // AT_SYMLINK_NOFOLLOW follows the link. A broken link or a failed stat counts as not a
        // folder.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            isFolder =
                ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        found.push_back({entry->d_name, isFolder});
    }
    ::closedir(dir);
    // One key per entry: upper case, then the bytes for names equal in upper case.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        // Each name is upper-cased once rather than in every comparison. "abc" and "ABC" share the
        // key "ABC" and are then ordered by their bytes, "ABC" first.
        keys.emplace_back(UpperCase(found[i].name), i);
    }
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return found[a.second].name < found[b.second].name;
    });
    entries.reserve(found.size());
    for (const auto& key : keys) {
        entries.push_back(std::move(found[key.second]));
    }
    // entries is filled even when the read stopped early, and the result then reports the gap.
    return complete;
}

NameListing::NameListing(std::vector<std::string> names) : names_(std::move(names)) {
    exact_.reserve(names_.size());
    for (size_t i = 0; i < names_.size(); ++i) {
        // emplace never replaces a key that is already there, so for duplicate names the lowest
        // index is kept.
        exact_.emplace(names_[i], static_cast<int>(i));  // the first of equal names stays
    }
}

int NameListing::positionOf(std::string_view name) const {
    if (auto it = exact_.find(name); it != exact_.end()) {
        return it->second;
    }
    // A spelling not found exactly falls back to the search that ignores case, over all names.
    return PositionOfName(names_, name);
}

std::shared_ptr<const NameListing> ListedNames(const std::vector<FolderEntry>& entries,
                                               std::string_view mark, bool sorted) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) {
        // The explicit empty test matters: find with an empty mark would succeed on every name.
        const bool marked = !mark.empty() && entry.name.find(mark) != std::string::npos;
        if (marked || entry.isFolder) {
            names.push_back(entry.name);
        }
    }
    if (sorted) {
        SortNamesIgnoringCase(names);
    }
    return std::make_shared<const NameListing>(std::move(names));
}

bool ListSubFolders(ListBoxModel& list, std::string_view folder, std::string* diagDataName) {
    std::vector<std::string> names;
    bool noDiagData = true;
    if (diagDataName != nullptr) {
        diagDataName->clear();
    }
    std::vector<FolderEntry> entries;
    ReadFolderEntries(folder, entries);
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder) {
            continue;
        }
        if (UpperCase(entry.name) == kDiagDataFolder) {
            // Several folders may equal DIAGDATA in upper case on a case-sensitive file system.
            // Only the first in listing order is reported, and all of them are left out of the
            // list.
            if (noDiagData && diagDataName != nullptr) {
                *diagDataName = entry.name;
            }
            noDiagData = false;
            continue;
        }
        names.push_back(entry.name);
    }
    list.Assign(std::move(names));
    return noDiagData;
}

std::shared_ptr<const NameListing> FolderEntryNames(std::string_view folder, std::string_view mark,
                                                    bool sorted) {
    std::vector<FolderEntry> entries;
    ReadFolderEntries(folder, entries);
    return ListedNames(entries, mark, sorted);
}

void ListFolderEntries(ListBoxModel& list, std::string_view folder, std::string_view mark) {
    // With sorted false, the names keep ReadFolderEntries' order.
    list.Assign(FolderEntryNames(folder, mark, false)->names());
}

}  // namespace trend
