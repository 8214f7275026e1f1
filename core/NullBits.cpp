/*
 * Keeps a sparse set of null point indices as bit masks, one Mask per block of kBlock points, with
 * blocks_ holding the block numbers in ascending order beside masks_. mark only appends, so test,
 * blockMask and next can binary-search blocks_ and then read bits. count_ holds the number of set
 * bits and is kept in step by mark, truncate and prefix. truncate clears bits from the tail and
 * drops blocks it leaves empty.
 */
#include "NullBits.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace trend {

void NullBits::mark(size_t j) {
    const size_t block = j / kBlock;
    // A new block is opened only when j lies past the last block held; further marks in the same
    // block reuse its mask.
    if (blocks_.empty() || blocks_.back() != block) {
        if (!blocks_.empty() && blocks_.back() > block) {
            throw std::logic_error("null points are marked in ascending order");
        }
        // Both vectors are reserved before either push, so neither push_back below needs to
        // reallocate, and blocks_ and masks_ keep the same length.
        if (masks_.size() == masks_.capacity()) {
            masks_.reserve(masks_.size() * 2 + 4);
            blocks_.reserve(masks_.capacity());
        }
        blocks_.push_back(block);
        masks_.push_back(Mask{});
    }
    // j % kBlock / 64 picks the word within the block, and j % 64 the bit within it; this equals
    // (j % kBlock) % 64 while kBlock is a multiple of 64.
    uint64_t& word = masks_.back()[j % kBlock / 64];
    const uint64_t bit = uint64_t{1} << (j % 64);
    // A bit already set is not counted again, so marking the same point twice leaves count_ right.
    count_ += (word & bit) == 0;
    word |= bit;
}

const NullBits::Mask* NullBits::blockMask(size_t block) const {
    const auto it = std::lower_bound(blocks_.begin(), blocks_.end(), block);
    return it != blocks_.end() && *it == block ? &masks_[static_cast<size_t>(it - blocks_.begin())]
                                               : nullptr;
}

bool NullBits::test(size_t j) const {
    const Mask* mask = blockMask(j / kBlock);
    return mask != nullptr && ((*mask)[j % kBlock / 64] >> (j % 64) & 1) != 0;
}

size_t NullBits::next(size_t from) const {
    auto it = std::lower_bound(blocks_.begin(), blocks_.end(), from / kBlock);
    for (; it != blocks_.end(); ++it) {
        const Mask& mask = masks_[static_cast<size_t>(it - blocks_.begin())];
        const size_t first = *it * kBlock;
        for (size_t w = 0; w < mask.size(); ++w) {
            uint64_t word = mask[w];
            const size_t wordStart = first + w * 64;
            // Words lying wholly before from are skipped; only the first block found can hold such
            // words.
            if (wordStart + 64 <= from) {
                continue;
            }
            if (wordStart < from) {
                // Clears the bits below from; for example, from = wordStart + 5 shifts the
                // all-ones mask left by 5.
                word &= ~uint64_t{0} << (from - wordStart);
            }
            if (word != 0) {
                return wordStart + static_cast<size_t>(std::countr_zero(word));
            }
        }
    }
    return kNone;
}

void NullBits::truncate(size_t count) {
    // Works back from the last block while it reaches past count, because earlier blocks end
    // before the last one begins.
    while (!blocks_.empty() && blocks_.back() * kBlock + kBlock > count) {
        Mask& mask = masks_.back();
        const size_t first = blocks_.back() * kBlock;
        for (size_t w = 0; w < mask.size(); ++w) {
            const size_t wordStart = first + w * 64;
            // For a word that count cuts through, keep has the low count - wordStart bits set; for
            // example, count = wordStart + 3 gives 0b111.
            const uint64_t keep = wordStart + 64 <= count ? ~uint64_t{0}
                                  : wordStart >= count    ? 0
                                                       : (uint64_t{1} << (count - wordStart)) - 1;
            count_ -= static_cast<size_t>(std::popcount(mask[w] & ~keep));
            mask[w] &= keep;
        }
        // A block that still holds a mark ends the loop; one left empty is dropped, so blocks_
        // lists only blocks with a null point.
        if (mask != Mask{}) {
            break;
        }
        blocks_.pop_back();
        masks_.pop_back();
    }
}

NullBits NullBits::prefix(size_t blocks) const {
    NullBits copy;
    // lower_bound gives the number of stored blocks numbered below `blocks`, which are exactly
    // those to copy.
    const size_t keep = static_cast<size_t>(
        std::lower_bound(blocks_.begin(), blocks_.end(), blocks) - blocks_.begin());
    copy.blocks_.assign(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(keep));
    copy.masks_.assign(masks_.begin(), masks_.begin() + static_cast<std::ptrdiff_t>(keep));
    // The copied masks hold only the kept blocks, so count_ is rebuilt from their bits.
    for (const Mask& mask : copy.masks_) {
        for (uint64_t word : mask) {
            copy.count_ += static_cast<size_t>(std::popcount(word));
        }
    }
    return copy;
}

}  // namespace trend
