#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace trend {

// How a column's doubles are held as small integers.
enum class ColumnCodec {
    // Recorded values: a block shares a decimal scale k, and a value is (base + d) / 10^k. Both
    // operands of that division are exact doubles (an integer below 2^53, k <= 22), so the one
    // correctly rounded division gives back the very double the text was read into.
    Decimal,
    // Times: a block shares a base in whole milliseconds and a unit of 10^k ms, and a time is
    // the date-time of base + d * 10^k milliseconds.
    Milliseconds,
};

// A column of doubles held compactly, in blocks of kBlock values. A full block is sealed: its
// values become 0-, 1-, 2- or 4-byte integers above a base where every one of them comes back
// bit for bit (checked when the block is sealed), and stay 8-byte doubles where one does not.
// The last block is open and holds plain doubles. Appending never moves a sealed block.
class CompactColumn {
public:
    static constexpr size_t kBlock = 256;

    explicit CompactColumn(ColumnCodec codec = ColumnCodec::Decimal) : codec_(codec) {}
    CompactColumn(CompactColumn&&) noexcept = default;
    CompactColumn& operator=(CompactColumn&&) noexcept = default;

    size_t size() const { return blocks_.size() * kBlock + tail_.size(); }
    bool empty() const { return size() == 0; }
    // The value at j < size().
    double at(size_t j) const;
    // low := min(low, each value), high := max(high, each value) over values
    // [from, from + count), in order; from + count <= size(). A block of integers is looked at
    // as integers, and only its smallest and largest are read as values.
    void extend(size_t from, size_t count, double& low, double& high) const;
    // Values [from, from + count) into out; from + count <= size().
    void read(size_t from, size_t count, double* out) const;

    // A value with the integer it is held as: the decimal m of m / 10^scale, or the whole
    // milliseconds of a time (scale 0); scale -1 when it is held as a double.
    struct Exact {
        int64_t integer;
        int scale;
    };
    // The same, with each value's integer in exact.
    void read(size_t from, size_t count, double* out, Exact* exact) const;

    // Appends one value. When its block is full, the caller may look at it (openBlock) and
    // must then seal it before the next append.
    void append(double value) {
        if (!tailExact_.empty()) {
            tailExact_.push_back({0, -1});
        }
        tail_.push_back(value);
    }
    // Appends values[0, count) read from a column of the same codec with their integers, which
    // the block then takes without checking them again, up to the end of the open block:
    // returns how many it took (none when the open block is full).
    size_t appendToOpenBlock(const double* values, const Exact* exact, size_t count);
    // The same for values without their integers.
    size_t appendToOpenBlock(const double* values, size_t count);
    bool openBlockFull() const { return tail_.size() == kBlock; }
    const double* openBlock() const { return tail_.data(); }
    void sealOpenBlock();
    // Back to the first `count` values (count <= size()), as after a failed append; the block
    // that then holds the last value is opened again.
    void truncate(size_t count);
    // A column holding the first `blocks` sealed blocks of this one, copied as they are held.
    CompactColumn prefix(size_t blocks) const;
    size_t sealedBlocks() const { return blocks_.size(); }
    // The first value of every sealed block, for searches in an ascending column.
    double firstOfBlock(size_t block) const { return blockFirst_[block]; }

    void clear();
    // Bytes held, slack of the storage included.
    size_t memoryBytes() const;

private:
    // A sealed block: width 0 (every value is base), 1, 2 or 4 bytes of unsigned integer above
    // base, or kRawWidth for plain doubles.
    struct Block {
        const uint8_t* bytes;
        int64_t base;
        uint8_t width;
        uint8_t scale;
    };
    static constexpr uint8_t kRawWidth = 8;
    // Storage of sealed blocks: a chunk never grows past the capacity it was made with, so its
    // bytes never move. They are not cleared when it is made: every byte below size was
    // written by a block.
    struct Chunk {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
        size_t capacity = 0;
    };

    uint8_t* reserveBytes(size_t bytes);
    // The integers of a full open block whose values all came with theirs, at one scale.
    bool knownIntegers(int& scale, int64_t* ints) const;
    double decode(const Block& block, uint64_t d) const;

    ColumnCodec codec_;
    std::vector<Block> blocks_;
    std::vector<double> blockFirst_;
    std::vector<Chunk> chunks_;
    // The open block, which grows as it fills so that a column of few points stays small;
    // its values' integers only while values come with theirs.
    std::vector<double> tail_;
    std::vector<Exact> tailExact_;
    int lastScale_ = 0;  // where the search for the next block's scale starts
};

}  // namespace trend
