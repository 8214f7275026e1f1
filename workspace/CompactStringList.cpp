/*
 * Keeps strings back to back in one byte string bytes_, with ends_ holding each entry's end offset
 * as uint32_t. Entry i runs from ends_[i - 1], or 0 for the first, up to ends_[i]. Every change to
 * the content bumps revision_.
 */
#include "CompactStringList.h"

#include <limits>
#include <stdexcept>

namespace trend {

CompactStringList::CompactStringList(std::initializer_list<std::string_view> entries) {
    for (std::string_view entry : entries) {
        push_back(entry);
    }
}

CompactStringList::CompactStringList(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        push_back(entry);
    }
}

void CompactStringList::push_back(std::string_view entry) {
    // Offsets are uint32_t, so the total text must stay within its maximum. The subtraction cannot
    // wrap because bytes_ never grows past that maximum.
    if (entry.size() > std::numeric_limits<uint32_t>::max() - bytes_.size()) {
        throw std::length_error("a list of more than 4 GiB of text");
    }
    bytes_.append(entry);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
    revision_.bump();
}

void CompactStringList::erase(size_t i) {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    // For example, "ab" and "cde" give ends {2, 5}. Erasing entry 0 removes 2 bytes, leaving "cde"
    // and ends {3}.
    const uint32_t length = ends_[i] - static_cast<uint32_t>(start);
    bytes_.erase(start, length);
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t j = i; j < ends_.size(); ++j) {
        ends_[j] -= length;
    }
    revision_.bump();
}

void CompactStringList::clear() {
    bytes_.clear();
    ends_.clear();
    revision_.bump();
}

// Capacity only: the content is unchanged, so revision_ is not bumped.
void CompactStringList::reserve(size_t entries, size_t bytes) {
    ends_.reserve(entries);
    bytes_.reserve(bytes);
}

std::vector<std::string> CompactStringList::toVector() const {
    std::vector<std::string> entries;
    entries.reserve(size());
    for (std::string_view entry : *this) {
        entries.emplace_back(entry);
    }
    return entries;
}

}  // namespace trend
