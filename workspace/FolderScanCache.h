#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FolderScan.h"

namespace trend {

// The listings of the folders a run of files walks through, each read once in the run. After
// every file the advance looks up the folder just finished among the entries of its parent;
// with one day folder per file, reading a parent of 1,000 folders again for every file would
// cost more than the rest of the advance.
//
// One cache belongs to one run (BrowserRunHooks holds it for one click): a folder changed while
// the run goes on is seen as it was when the run first listed it, and the next click sees it as
// it is then. A folder that could not be read completely is not kept.
class FolderScanCache {
public:
    // FolderEntryNames of folder, from the listing this cache read first.
    std::shared_ptr<const NameListing> names(std::string_view folder, std::string_view mark,
                                             bool sorted);

private:
    struct Folder {
        std::vector<FolderEntry> entries;
        // The names for each mark and order asked for, so that their look-up tables are built
        // once.
        std::vector<std::pair<std::pair<std::string, bool>, std::shared_ptr<const NameListing>>>
            names;
    };

    std::unordered_map<std::string, Folder> folders_;
};

}  // namespace trend
