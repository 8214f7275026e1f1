/*
 * Keeps the root-folder history free of case-insensitive duplicates. IndexOf does a linear search,
 * and both AddIfAbsent and the seeding rely on it. Deleting an entry also drops the selection.
 */
#include "RootFolderBox.h"

#include "NameOrder.h"
#include "TrendErrors.h"

namespace trend {

int RootFolderBox::IndexOf(std::string_view text) const {
    for (size_t i = 0; i < Items.size(); ++i) {
        if (SameNameIgnoringCase(Items[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool RootFolderBox::AddIfAbsent(std::string_view text) {
    if (IndexOf(text) >= 0) {
        return false;
    }
    Items.push_back(text);
    return true;
}

void RootFolderBox::SeedFolderHistory(std::string_view chosenRoot, std::string_view summaryFolder) {
    // Seeds go in this order, so on an empty list the chosen root comes first. A seed equal to an
    // earlier entry is skipped, e.g. a default root that was already chosen.
    for (std::string_view seed :
         {chosenRoot, kPluginRoot, kFirstDefaultRoot, kSecondDefaultRoot, summaryFolder}) {
        AddIfAbsent(seed);
    }
}

void RootFolderBox::addTextToHistory() {
    AddIfAbsent(Text);
}

void RootFolderBox::deleteSelectedEntry() {
    if (ItemIndex < 0) {
        return;
    }
    if (ItemIndex >= static_cast<int>(Items.size())) {
        throw ListIndexError("delete: index " + std::to_string(ItemIndex) +
                             " is outside the root folder history, which holds " +
                             std::to_string(Items.size()) + " entries");
    }
    Items.erase(static_cast<size_t>(ItemIndex));
    // The erased position no longer names the same entry, so the selection is cleared; Text keeps
    // its value.
    ItemIndex = -1;
}

}  // namespace trend
