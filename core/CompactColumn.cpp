/*
 * Keeps a column of doubles in blocks of kBlock values. Values gather in an open block (tail_,
 * with optional exact integer forms in tailExact_). Once the block is full, sealOpenBlock packs it
 * as unsigned offsets from a base in 0, 1, 2 or 4 bytes, or keeps the raw doubles when no integer
 * form gives every value back bit for bit. Decimal columns look for integers m with v == m /
 * 10^scale; Milliseconds columns look for whole milliseconds counted in units of 1, 10, 100 or
 * 1000. Packed bytes live in chunks from reserveBytes that never move, so each Block's pointer
 * stays valid. at, read and extend decode sealed blocks and copy from the open block, and truncate
 * decodes blocks back into it.
 */
#include "CompactColumn.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Mydatetimeunit.h"

namespace trend {
namespace {

// Every entry is exact, since 1e22 is the largest power of ten a double holds exactly, so dividing
// by one rounds once.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxScale = 22;
// The units of the Milliseconds codec: block.scale 0 to 3 picks 1, 10, 100 or 1000 ms.
constexpr int64_t kPow10Int[] = {1, 10, 100, 1000};
// Integers up to this magnitude are exact doubles.
constexpr double kExactInteger = 9007199254740992.0;
// Far beyond any date (year 9999 is day 2958465), small enough for whole milliseconds.
constexpr double kLargestDay = 1e8;
// The first chunk's size; later chunks double up to kLastChunkBytes.
constexpr size_t kFirstChunkBytes = 4096;
constexpr size_t kLastChunkBytes = size_t{2} << 20;

// The comparison is on the bits, so -0.0 differs from 0.0: a stored value must come back
// identical, not merely equal.
bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// m with m / 10^scale == v to the last bit (the sign of zero included).
bool decimalInteger(double v, int scale, int64_t& m) {
    const double x = v * kPow10[scale];
    if (!(std::fabs(x) <= kExactInteger)) {
        return false;  // NaN too
    }
    m = static_cast<int64_t>(std::nearbyint(x));
    // Example: v = 0.1 at scale 0 gives m = 0, which is not 0.1; at scale 1, 0.1 * 10 is 1.0 and 1
    // / 10.0 rounds back to 0.1, so 0.1 takes scale 1. A -0.0 comes back as +0.0 and is refused at
    // every scale.
    return sameBits(static_cast<double>(m) / kPow10[scale], v);
}

// Returns -1 when no scale up to 22 works, as for NaN, infinities, -0.0 or 1/3.
int smallestScale(double v) {
    int64_t m = 0;
    for (int scale = 0; scale <= kMaxScale; ++scale) {
        if (decimalInteger(v, scale, m)) {
            return scale;
        }
    }
    return -1;
}

// The integers of a block of values at one decimal scale, found from the scale of the block
// before; false when no scale holds them all.
bool decimalBlock(const double* v, size_t n, int& scale, int64_t* ints) {
    // scale comes in as the scale of the block before. Each miss jumps to the smallest scale of
    // the first failing value, and after four tries the block is left raw.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Every value at once, without a branch; the first one that fails is looked for after.
        const double factor = kPow10[scale];
        bool exact = true;
        for (size_t i = 0; i < n; ++i) {
            const double x = v[i] * factor;
            const bool small = std::fabs(x) <= kExactInteger;
            // Rounds half away from zero. Values too large, and NaN (whose comparison is false),
            // give 0 and clear exact.
            const int64_t m = static_cast<int64_t>(small ? x + std::copysign(0.5, x) : 0.0);
            exact &= small & sameBits(static_cast<double>(m) / factor, v[i]);
            ints[i] = m;
        }
        size_t bad = n;
        if (!exact) {
            for (size_t i = 0; i < n && bad == n; ++i) {
                // The slow pass uses nearbyint, so it may accept a value the fast rounding missed;
                // it rewrites ints for each value it checks.
                if (!decimalInteger(v[i], scale, ints[i])) {
                    bad = i;
                }
            }
        }
        if (bad == n) {
            // The smallest scale gives the smallest integers. (m / 10) / 10^(k - 1) is the same
            // rational number as m / 10^k, so the one rounding gives the same double.
            while (scale > 0 &&
                   std::all_of(ints, ints + n, [](int64_t m) { return m % 10 == 0; })) {
                for (size_t i = 0; i < n; ++i) {
                    ints[i] /= 10;
                }
                --scale;
            }
            return true;
        }
        // needed may lie below the current scale: 3 fails at scale 20 because 3e20 exceeds 2^53,
        // and the block is retried at scale 0.
        const int needed = smallestScale(v[bad]);
        if (needed < 0) {
            return false;
        }
        scale = needed;
    }
    return false;
}

// Whole milliseconds of a block of times, each giving its time back to the last bit.
bool millisecondBlock(const double* v, size_t n, int64_t* ints) {
    for (size_t i = 0; i < n; ++i) {
        // Rejects NaN as well. 1e8 days is 8.64e15 ms, below 2^53, so the millisecond count stays
        // an exact double.
        if (!(std::fabs(v[i]) < kLargestDay)) {
            return false;
        }
        ints[i] = ToMilliseconds(v[i]);
        // A time carrying a fraction of a millisecond fails the round trip and leaves the block
        // raw.
        if (!sameBits(FromMilliseconds(ints[i]), v[i])) {
            return false;
        }
    }
    return true;
}

uint8_t widthFor(uint64_t range) {
    // Example: equal values give range 0 and width 0, stored in no bytes; range 300 needs 2 bytes;
    // a range above 0xFFFFFFFF gives 8, which sealOpenBlock stores as raw doubles.
    return range == 0 ? 0 : range <= 0xFF ? 1 : range <= 0xFFFF ? 2 : range <= 0xFFFFFFFF ? 4 : 8;
}

template <typename T>
T loadAt(const uint8_t* bytes, size_t k) {
    T value;
    std::memcpy(&value, bytes + k * sizeof(T), sizeof(T));
    return value;
}

template <typename T>
void storeAll(uint8_t* bytes, const int64_t* ints, size_t n, int64_t base) {
    for (size_t i = 0; i < n; ++i) {
        const T d = static_cast<T>(ints[i] - base);
        std::memcpy(bytes + i * sizeof(T), &d, sizeof(T));
    }
}

}  // namespace

double CompactColumn::decode(const Block& block, uint64_t d) const {
    const int64_t m = block.base + static_cast<int64_t>(d);
    if (codec_ == ColumnCodec::Decimal) {
        return static_cast<double>(m) / kPow10[block.scale];
    }
    // For Milliseconds, scale is the unit exponent: scale 3 with d = 5 decodes base + 5000 ms.
    return FromMilliseconds(block.base + static_cast<int64_t>(d) * kPow10Int[block.scale]);
}

double CompactColumn::at(size_t j) const {
    const size_t b = j / kBlock;
    const size_t k = j % kBlock;
    if (b >= blocks_.size()) {
        // The open block holds every index from blocks_.size() * kBlock on.
        return tail_[std::min(k, tail_.size() - 1)];  // j < size(), so k < tail_.size()
    }
    const Block& block = blocks_[b];
    switch (block.width) {
        case 0:
            // At width 0 every value of the block is the base.
            return decode(block, 0);
        case 1:
            return decode(block, block.bytes[k]);
        case 2:
            return decode(block, loadAt<uint16_t>(block.bytes, k));
        case 4:
            return decode(block, loadAt<uint32_t>(block.bytes, k));
        default:
            return loadAt<double>(block.bytes, k);
    }
}

void CompactColumn::extend(size_t from, size_t count, double& low, double& high) const {
    const size_t end = from + count;
    for (size_t j = from; j < end;) {
        const size_t b = j / kBlock;
        const size_t k = j % kBlock;
        const size_t take = std::min(end - j, kBlock - k);
        const Block* block = b < blocks_.size() ? &blocks_[b] : nullptr;
        // Raw blocks and the open block are scanned value by value; a raw block is first copied
        // out through read.
        if (block == nullptr || block->width == kRawWidth) {
            double values[kBlock];
            const double* v = values;
            if (block == nullptr) {
                v = tail_.data() + k;
            } else {
                read(j, take, values);
            }
            for (size_t i = 0; i < take; ++i) {
                low = std::min(low, v[i]);
                high = std::max(high, v[i]);
            }
        } else {
            // Dividing by a power of ten, or adding days, keeps the order of the integers.
            uint64_t least = 0;
            // At width 0 both stay 0, so the base is decoded; only the two extreme offsets are
            // ever decoded.
            uint64_t most = 0;
            auto span = [&](auto load) {
                least = most = load(k);
                for (size_t i = 1; i < take; ++i) {
                    const uint64_t d = load(k + i);
                    least = std::min(least, d);
                    most = std::max(most, d);
                }
            };
            const uint8_t* bytes = block->bytes;
            switch (block->width) {
                case 1:
                    span([bytes](size_t i) { return uint64_t{bytes[i]}; });
                    break;
                case 2:
                    span([bytes](size_t i) { return uint64_t{loadAt<uint16_t>(bytes, i)}; });
                    break;
                case 4:
                    span([bytes](size_t i) { return uint64_t{loadAt<uint32_t>(bytes, i)}; });
                    break;
                default:
                    break;
            }
            // low and high are only widened, so one pair can gather several ranges.
            low = std::min(low, decode(*block, least));
            high = std::max(high, decode(*block, most));
        }
        j += take;
    }
}

void CompactColumn::read(size_t from, size_t count, double* out, Exact* exact) const {
    read(from, count, out);
    const size_t end = from + count;
    for (size_t j = from; j < end;) {
        const size_t b = j / kBlock;
        const size_t k = j % kBlock;
        const size_t take = std::min(end - j, kBlock - k);
        if (b >= blocks_.size()) {
            for (size_t i = 0; i < take; ++i) {
                // tailExact_ may be shorter than the open block, or empty; the missing entries
                // count as Exact{0, -1}, meaning no known integer form.
                exact[i] = k + i < tailExact_.size() ? tailExact_[k + i] : Exact{0, -1};
            }
        } else {
            const Block& block = blocks_[b];
            const bool decimal = codec_ == ColumnCodec::Decimal;
            // Milliseconds blocks give whole milliseconds at scale 0, undoing the unit; Decimal
            // blocks give the stored integer at the block's scale.
            const int64_t unit = decimal ? 1 : kPow10Int[block.scale];
            for (size_t i = 0; i < take; ++i) {
                uint64_t d = 0;
                switch (block.width) {
                    case 1:
                        d = block.bytes[k + i];
                        break;
                    case 2:
                        d = loadAt<uint16_t>(block.bytes, k + i);
                        break;
                    case 4:
                        d = loadAt<uint32_t>(block.bytes, k + i);
                        break;
                    default:
                        break;
                }
                exact[i] = block.width == kRawWidth
                               ? Exact{0, -1}
                               : Exact{block.base + static_cast<int64_t>(d) * unit,
                                       decimal ? block.scale : 0};
            }
        }
        exact += take;
        j += take;
    }
}

void CompactColumn::read(size_t from, size_t count, double* out) const {
    const size_t end = from + count;
    size_t j = from;
    while (j < end) {
        const size_t b = j / kBlock;
        const size_t k = j % kBlock;
        const size_t take = std::min(end - j, kBlock - k);
        if (b >= blocks_.size()) {
            std::copy_n(tail_.data() + k, take, out);
        } else {
            const Block& block = blocks_[b];
            const uint8_t* bytes = block.bytes;
            auto each = [&](auto load) {
                if (codec_ == ColumnCodec::Decimal) {
                    // The same result as decode, with one divisor for the whole run.
                    const double divisor = kPow10[block.scale];
                    for (size_t i = 0; i < take; ++i) {
                        out[i] =
                            static_cast<double>(block.base + static_cast<int64_t>(load(k + i))) /
                            divisor;
                    }
                } else {
                    for (size_t i = 0; i < take; ++i) {
                        out[i] = decode(block, load(k + i));
                    }
                }
            };
            switch (block.width) {
                case 0:
                    std::fill_n(out, take, decode(block, 0));
                    break;
                case 1:
                    each([bytes](size_t i) { return uint64_t{bytes[i]}; });
                    break;
                case 2:
                    each([bytes](size_t i) { return uint64_t{loadAt<uint16_t>(bytes, i)}; });
                    break;
                case 4:
                    each([bytes](size_t i) { return uint64_t{loadAt<uint32_t>(bytes, i)}; });
                    break;
                default:
                    std::memcpy(out, bytes + k * sizeof(double), take * sizeof(double));
                    break;
            }
        }
        out += take;
        j += take;
    }
}

uint8_t* CompactColumn::reserveBytes(size_t bytes) {
    // Opens a new chunk when the last one lacks room. Earlier chunks keep their unused tails and
    // never move.
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().size < bytes) {
        const size_t last = chunks_.empty() ? kFirstChunkBytes / 2 : chunks_.back().capacity;
        // Sizes run 4096, 8192 and so on up to 2 MiB, and a larger request gets a chunk of exactly
        // its size.
        const size_t capacity = std::max(bytes, std::min(last * 2, kLastChunkBytes));
        // Room in chunks_ is made first, so push_back cannot fail once the array is allocated.
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(Chunk{std::make_unique_for_overwrite<uint8_t[]>(capacity), 0, capacity});
    }
    Chunk& chunk = chunks_.back();
    const size_t at = chunk.size;
    chunk.size += bytes;
    return chunk.bytes.get() + at;
}

// Precondition: tail_ holds exactly kBlock values.
void CompactColumn::sealOpenBlock() {
    const size_t n = kBlock;
    const double* v = tail_.data();
    int64_t ints[kBlock];
    Block block{nullptr, 0, kRawWidth, 0};
    int scale = lastScale_;
    // Exact forms given with the values are tried first; the doubles are analysed only when a
    // value lacks one.
    const bool exact = knownIntegers(scale, ints) ||
                       (codec_ == ColumnCodec::Decimal ? decimalBlock(v, n, scale, ints)
                                                       : millisecondBlock(v, n, ints));
    if (exact) {
        int64_t low = ints[0];
        int64_t high = ints[0];
        for (size_t i = 1; i < n; ++i) {
            low = std::min(low, ints[i]);
            high = std::max(high, ints[i]);
        }
        block.base = low;
        // Subtracting as unsigned gives the true span even where high - low would overflow int64.
        uint64_t range = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
        if (codec_ == ColumnCodec::Milliseconds) {
            // The coarsest unit of whole milliseconds that every offset is a multiple of.
            const int64_t base = block.base;
            // Example: offsets 0, 1000 and 2500 ms. 1000 fails on 2500 and 100 divides all three,
            // so scale is 2 and the stored offsets are 0, 10 and 25.
            auto inUnits = [&](auto unit) {
                // Everything is checked before anything changes, so a unit that fails leaves ints
                // as they were for the next unit.
                if (!std::all_of(ints, ints + n,
                                 [&](int64_t m) { return (m - base) % unit == 0; })) {
                    return false;
                }
                for (size_t i = 0; i < n; ++i) {
                    ints[i] = base + (ints[i] - base) / unit;
                }
                range /= static_cast<uint64_t>(unit);
                return true;
            };
            scale = inUnits(std::integral_constant<int64_t, 1000>())  ? 3
                    : inUnits(std::integral_constant<int64_t, 100>()) ? 2
                    : inUnits(std::integral_constant<int64_t, 10>())  ? 1
                                                                      : 0;
        } else {
            // Only Decimal blocks update lastScale_, and the scale kept is the reduced one.
            lastScale_ = scale;
        }
        block.width = widthFor(range);
        block.scale = static_cast<uint8_t>(scale);
    }
    // All room first, so that a failed allocation leaves the column as it was.
    if (blocks_.size() == blocks_.capacity()) {
        // blockFirst_ grows along with blocks_, so neither push_back below can throw once the
        // bytes are reserved.
        blocks_.reserve(blocks_.size() * 2 + 16);
        blockFirst_.reserve(blocks_.capacity());
    }
    uint8_t* bytes = reserveBytes(size_t{block.width} * n);
    block.bytes = bytes;
    switch (block.width) {
        case 0:
            break;
        case 1:
            storeAll<uint8_t>(bytes, ints, n, block.base);
            break;
        case 2:
            storeAll<uint16_t>(bytes, ints, n, block.base);
            break;
        case 4:
            storeAll<uint32_t>(bytes, ints, n, block.base);
            break;
        default:
            // Used for inexact blocks and for ranges needing 8 bytes: the doubles are copied as
            // they were.
            block.width = kRawWidth;
            std::memcpy(bytes, v, n * sizeof(double));
            break;
    }
    // blockFirst_ holds each sealed block's first value, index for index with blocks_.
    blockFirst_.push_back(v[0]);
    blocks_.push_back(block);
    // clear keeps the capacity of both buffers, which lets truncate decode a block back without
    // allocating.
    tail_.clear();
    tailExact_.clear();
}

size_t CompactColumn::appendToOpenBlock(const double* values, const Exact* exact, size_t count) {
    // Returns how many values were taken, which is less than count once the open block fills.
    const size_t take = std::min(count, kBlock - tail_.size());
    // Values appended earlier without exact forms are padded with Exact{0, -1}, so tailExact_
    // lines up with tail_.
    if (tailExact_.size() < tail_.size()) {
        tailExact_.resize(tail_.size(), Exact{0, -1});
    }
    tail_.insert(tail_.end(), values, values + take);
    tailExact_.insert(tailExact_.end(), exact, exact + take);
    return take;
}

size_t CompactColumn::appendToOpenBlock(const double* values, size_t count) {
    const size_t take = std::min(count, kBlock - tail_.size());
    // While tailExact_ is empty it stays empty; once it is in use, the new values get Exact{0,
    // -1}, which makes knownIntegers refuse the block.
    if (!tailExact_.empty()) {
        tailExact_.resize(tail_.size() + take, Exact{0, -1});
    }
    tail_.insert(tail_.end(), values, values + take);
    return take;
}

bool CompactColumn::knownIntegers(int& scale, int64_t* ints) const {
    if (tailExact_.size() != kBlock) {
        return false;
    }
    int largest = 0;
    for (const Exact& e : tailExact_) {
        if (e.scale < 0) {
            return false;
        }
        largest = std::max(largest, e.scale);
    }
    for (size_t i = 0; i < kBlock; ++i) {
        const Exact e = tailExact_[i];
        int64_t m = e.integer;
        // At the common scale the same rational number, so the same double, while it stays an
        // exact integer.
        for (int s = e.scale; s < largest; ++s) {
            // Example: {15, scale 1} and {3, scale 0} become 15 and 30 at scale 1. A value that
            // would pass 2^53 / 10 before a multiplication refuses the whole set.
            if (m > static_cast<int64_t>(kExactInteger) / 10 ||
                m < -static_cast<int64_t>(kExactInteger) / 10) {
                return false;
            }
            m *= 10;
        }
        ints[i] = m;
    }
    // The integers are not compared with the doubles in tail_, and the packed block decodes from
    // them alone; for Milliseconds, sealOpenBlock picks the unit afterwards.
    if (codec_ == ColumnCodec::Decimal) {
        scale = largest;
        while (scale > 0 &&
               std::all_of(ints, ints + kBlock, [](int64_t m) { return m % 10 == 0; })) {
            for (size_t i = 0; i < kBlock; ++i) {
                ints[i] /= 10;
            }
            --scale;
        }
    }
    return true;
}

// Copies at most blocks sealed blocks into chunks of the copy's own. The open block is not copied.
CompactColumn CompactColumn::prefix(size_t blocks) const {
    CompactColumn copy(codec_);
    copy.lastScale_ = lastScale_;
    copy.blocks_.reserve(blocks);
    for (size_t b = 0; b < blocks && b < blocks_.size(); ++b) {
        Block block = blocks_[b];
        const size_t bytes = size_t{block.width} * kBlock;
        uint8_t* to = copy.reserveBytes(bytes);
        if (bytes > 0) {
            std::memcpy(to, block.bytes, bytes);
        }
        block.bytes = to;
        copy.blocks_.push_back(block);
        copy.blockFirst_.push_back(blockFirst_[b]);
    }
    return copy;
}

void CompactColumn::truncate(size_t count) {
    if (count >= size()) {
        return;
    }
    // Example: with four sealed blocks and count = 2 * kBlock + 5, blocks 3 and then 2 are popped.
    // Block 2 ends up decoded in tail_, which is then cut to 5 values.
    while (blocks_.size() * kBlock > count) {
        // Decoded into the open block: the values come back as they were appended. The block
        // was sealed from the open block, which so has room for it: nothing is allocated.
        tail_.resize(kBlock);
        // Exact forms come back only where tailExact_ already has the room; otherwise they are
        // dropped, and resealing analyses the doubles.
        if (tailExact_.capacity() >= kBlock) {
            tailExact_.resize(kBlock);
            read((blocks_.size() - 1) * kBlock, kBlock, tail_.data(), tailExact_.data());
        } else {
            tailExact_.clear();
            read((blocks_.size() - 1) * kBlock, kBlock, tail_.data());
        }
        const Block& last = blocks_.back();
        Chunk& chunk = chunks_.back();
        const size_t bytes = size_t{last.width} * kBlock;
        // The bytes are given back only when they are the last ones reserved in the last chunk;
        // otherwise they stay unused.
        if (bytes > 0 && chunk.size >= bytes &&
            chunk.bytes.get() + (chunk.size - bytes) == last.bytes) {
            chunk.size -= bytes;
        }
        blocks_.pop_back();
        blockFirst_.pop_back();
    }
    tail_.resize(count - blocks_.size() * kBlock);
    // tailExact_ is trimmed along with tail_ but never lengthened.
    tailExact_.resize(std::min(tailExact_.size(), tail_.size()));
}

void CompactColumn::clear() {
    // Assigning fresh vectors frees their memory; lastScale_ and the codec stay as they were.
    blocks_ = {};
    blockFirst_ = {};
    chunks_ = std::vector<Chunk>();  // its memory given back
    tail_ = {};
    tailExact_ = {};
}

size_t CompactColumn::memoryBytes() const {
    // Counts capacities rather than sizes: each chunk's full capacity and the reserved room of
    // blocks_, blockFirst_ and chunks_.
    size_t bytes = sizeof(*this) + blocks_.capacity() * sizeof(Block) +
                   blockFirst_.capacity() * sizeof(double) + chunks_.capacity() * sizeof(Chunk);
    for (const Chunk& chunk : chunks_) {
        bytes += chunk.capacity;
    }
    return bytes;
}

}  // namespace trend
