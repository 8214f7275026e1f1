#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ListBoxModel.h"

namespace trend {

// The name of the folder below a device folder that holds its data in the DIAGDATA layout,
// compared after conversion to upper case.
inline constexpr std::string_view kDiagDataFolder = "DIAGDATA";

// One entry of a folder, as the scans see it.
struct FolderEntry {
    std::string name;
    bool isFolder = false;  // a link counts as what it points to
};

// The entries of folder ("" is the top folder) without the names that begin with "." (hidden),
// in name order: compared after conversion to upper case, code point by code point, names equal
// in upper case by their bytes. false when the folder cannot be read (entries empty) or not to
// its end (entries holds what was read).
bool ReadFolderEntries(std::string_view folder, std::vector<FolderEntry>& entries);

// The names of a listing, with their positions for look-ups.
class NameListing {
public:
    explicit NameListing(std::vector<std::string> names);
    NameListing(const NameListing&) = delete;
    NameListing& operator=(const NameListing&) = delete;

    const std::vector<std::string>& names() const { return names_; }
    // As PositionOfName: the exact spelling, else the first equal ignoring case; -1 for none.
    int positionOf(std::string_view name) const;

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, int> exact_;  // views into names_, which never changes
};

// The names of entries that ListFolderEntries lists for mark, in the order of a list box that
// is sorted or not.
std::shared_ptr<const NameListing> ListedNames(const std::vector<FolderEntry>& entries,
                                               std::string_view mark, bool sorted);

// Fills list with the subfolders of folder, except a DIAGDATA folder. Returns true when there
// is no DIAGDATA folder (a folder that cannot be read counts as having none). diagDataName,
// when given, receives the DIAGDATA folder's own spelling ("" when there is none).
bool ListSubFolders(ListBoxModel& list, std::string_view folder,
                    std::string* diagDataName = nullptr);

// ListedNames of the folder as it is now.
std::shared_ptr<const NameListing> FolderEntryNames(std::string_view folder, std::string_view mark,
                                                    bool sorted);

// Fills list with the names that contain mark (exact case; an empty mark matches nothing),
// together with all subfolders, a DIAGDATA folder included.
void ListFolderEntries(ListBoxModel& list, std::string_view folder, std::string_view mark);

}  // namespace trend
