#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ContentRevision.h"

namespace trend {

// A list of byte strings kept in one buffer, one offset an entry: a history file of a million
// empty lines costs a few megabytes, not a string object a line. At most 4 GiB of text in all;
// beyond it an append raises std::length_error.
class CompactStringList {
public:
    CompactStringList() = default;
    CompactStringList(std::initializer_list<std::string_view> entries);
    explicit CompactStringList(const std::vector<std::string>& entries);

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Entry i, valid until the list changes; i must lie below size().
    std::string_view operator[](size_t i) const {
        const size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(start, ends_[i] - start);
    }
    std::string_view back() const { return (*this)[size() - 1]; }

    void push_back(std::string_view entry);
    // Removes entry i, which must lie below size().
    void erase(size_t i);
    void clear();
    void reserve(size_t entries, size_t bytes);

    std::vector<std::string> toVector() const;
    bool operator==(const CompactStringList& other) const {
        return ends_ == other.ends_ && bytes_ == other.bytes_;
    }
    // Changes with every change of the entries.
    uint64_t revision() const { return revision_.value(); }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const CompactStringList* list, size_t at) : list_(list), at_(at) {}
        std::string_view operator*() const { return (*list_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        difference_type operator-(const const_iterator& other) const {
            return static_cast<difference_type>(at_) - static_cast<difference_type>(other.at_);
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        const CompactStringList* list_ = nullptr;
        size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::string bytes_;
    std::vector<uint32_t> ends_;  // where each entry ends in bytes_
    ContentRevision revision_;
};

}  // namespace trend
