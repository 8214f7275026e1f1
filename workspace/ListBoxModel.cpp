/*
 * Keeps a list box's entries, its selection index and a revision counter. Every change to the
 * entries bumps the revision. A sorted list places names by their case-folded order, and inserts
 * and deletes shift the selection index so it keeps pointing at the same entry.
 */
#include "ListBoxModel.h"

#include <algorithm>

#include "NameOrder.h"
#include "TrendErrors.h"

namespace trend {

// sorted_ starts false, so setSorted(true) goes through Assign and sorts the empty list.
ListBoxModel::ListBoxModel(std::string name, bool sorted) : name_(std::move(name)) {
    setSorted(sorted);
}

void ListBoxModel::checkIndex(int index, const char* operation) const {
    if (index < 0 || index >= Count()) {
        // Example: Item(5) on a list named Files with 2 entries gives "entry: index 5 is outside
        // Files, which holds 2 entries".
        throw ListIndexError(std::string(operation) + ": index " + std::to_string(index) +
                             " is outside " + name_ + ", which holds " + std::to_string(Count()) +
                             (Count() == 1 ? " entry" : " entries"));
    }
}

const std::string& ListBoxModel::Item(int index) const {
    checkIndex(index, "entry");
    return items_[static_cast<size_t>(index)];
}

const std::string& ListBoxModel::Last() const {
    // On an empty list, Count() - 1 is -1. checkIndex rejects it before back() is reached.
    checkIndex(Count() - 1, "last entry");
    return items_.back();
}

void ListBoxModel::setSorted(bool sorted) {
    if (sorted && !sorted_) {
        // The entries are moved out first, because Assign clears items_. sorted_ is set before
        // Assign so that Assign sorts them.
        std::vector<std::string> names = std::move(items_);
        sorted_ = true;
        Assign(std::move(names));
        return;
    }
    // Switching sorting off keeps both the order and the selection.
    sorted_ = sorted;
}

void ListBoxModel::setItemIndex(int index) {
    if (index != -1) {
        checkIndex(index, "selection");
    }
    itemIndex_ = index;
}

std::optional<std::string> ListBoxModel::Selected() const {
    if (itemIndex_ < 0 || itemIndex_ >= Count()) {
        return std::nullopt;
    }
    return items_[static_cast<size_t>(itemIndex_)];
}

void ListBoxModel::Clear() {
    items_.clear();
    itemIndex_ = -1;
    revision_.bump();
}

int ListBoxModel::Add(std::string name) {
    revision_.bump();
    if (!sorted_) {
        items_.push_back(std::move(name));
        return Count() - 1;
    }
    const std::u32string key = CaseFolded(name);
    // upper_bound places the name after every equal folded name. Adding "B" to ["a","b"] gives
    // position 2. Each comparison folds the item again.
    auto at = std::upper_bound(
        items_.begin(), items_.end(), key,
        [](const std::u32string& k, const std::string& item) { return k < CaseFolded(item); });
    const int position = static_cast<int>(at - items_.begin());
    items_.insert(at, std::move(name));
    // An entry inserted at or before the selection pushes it down by one.
    if (itemIndex_ >= position) {
        ++itemIndex_;
    }
    return position;
}

void ListBoxModel::Assign(std::vector<std::string> names) {
    Clear();
    if (sorted_) {
        SortNamesIgnoringCase(names);
    }
    items_ = std::move(names);
    revision_.bump();
}

void ListBoxModel::Delete(int index) {
    checkIndex(index, "delete");
    items_.erase(items_.begin() + index);
    revision_.bump();
    if (itemIndex_ == index) {
        itemIndex_ = -1;
    } else if (itemIndex_ > index) {
        --itemIndex_;
    }
}

void ListBoxModel::setItem(int index, std::string name) {
    checkIndex(index, "replace");
    if (!sorted_) {
        items_[static_cast<size_t>(index)] = std::move(name);
        revision_.bump();
        return;
    }
    // Delete may clear or shift the selection, and Add may shift it again. Noting selected first
    // keeps the moved entry selected at its new place; the revision is bumped twice.
    const bool selected = itemIndex_ == index;
    Delete(index);
    const int position = Add(std::move(name));
    if (selected) {
        itemIndex_ = position;
    }
}

int ListBoxModel::IndexOf(std::string_view name) const {
    const std::u32string key = CaseFolded(name);
    for (size_t i = 0; i < items_.size(); ++i) {
        // The exact comparison comes first, which skips folding when the bytes already match.
        if (items_[i] == name || CaseFolded(items_[i]) == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ListBoxModel::PositionOf(std::string_view name) const {
    return PositionOfName(items_, name);
}

}  // namespace trend
