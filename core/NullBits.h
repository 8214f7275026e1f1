#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CompactColumn.h"

namespace trend {

// The null points of a series as bits, one mask of a block's points for each block of
// CompactColumn::kBlock points that holds a null point; blocks without one take no room.
class NullBits {
public:
    static constexpr size_t kBlock = CompactColumn::kBlock;
    using Mask = std::array<uint64_t, kBlock / 64>;
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Marks point j, which lies after every point marked before.
    void mark(size_t j);
    bool test(size_t j) const;
    size_t count() const { return count_; }
    // The first null point at or after from; kNone when there is none.
    size_t next(size_t from) const;
    // The mask of a block; nullptr when it holds no null point.
    const Mask* blockMask(size_t block) const;
    // Drops the marks of points from `count` on.
    void truncate(size_t count);
    // The marks of the first `blocks` blocks.
    NullBits prefix(size_t blocks) const;
    void clear() { *this = NullBits(); }
    size_t memoryBytes() const {
        return blocks_.capacity() * sizeof(size_t) + masks_.capacity() * sizeof(Mask);
    }

private:
    std::vector<size_t> blocks_;  // ascending
    std::vector<Mask> masks_;
    size_t count_ = 0;
};

}  // namespace trend
