/*
 * Serves a folder's entry names from a map kept for one run. The first request for a folder reads
 * its entries once, and each mark and order asked for is turned into a listing once and then
 * shared by later callers.
 */
#include "FolderScanCache.h"

namespace trend {

std::shared_ptr<const NameListing> FolderScanCache::names(std::string_view folder,
                                                          std::string_view mark, bool sorted) {
    auto it = folders_.find(std::string(folder));
    if (it == folders_.end()) {
        Folder read;
        // A failed read is not stored, so the next call reads the folder again. The entries read
        // so far still give this caller a listing.
        if (!ReadFolderEntries(folder, read.entries)) {
            return ListedNames(read.entries, mark, sorted);
        }
        it = folders_.emplace(std::string(folder), std::move(read)).first;
    }
    // Each (mark, sorted) pair holds at most one listing, because a new one is appended only when
    // this search misses.
    for (const auto& [key, listed] : it->second.names) {
        if (key.first == mark && key.second == sorted) {
            return listed;
        }
    }
    auto listed = ListedNames(it->second.entries, mark, sorted);
    it->second.names.push_back({{std::string(mark), sorted}, listed});
    return listed;
}

}  // namespace trend
