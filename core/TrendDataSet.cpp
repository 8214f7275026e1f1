/*
 * Stores a trend's points column by column: one shared time column, and for each series a compact
 * value column with null marks and per-block extents. Rows at or after the last time are appended
 * straight away, and appendAll rolls every column back if an append fails. Earlier rows wait in a
 * PointBlock until commitPending, which RemoveRows also calls first, merges them in with
 * mergeBlock. mergeBlock keeps the untouched leading blocks, builds each merged column beside the
 * old one on worker threads, and swaps them in only after every column has succeeded. TimeView
 * searches the ascending times through the first values of sealed blocks, then inside one block.
 * Rows sent to the pending block leave revision_ unchanged until they are merged.
 */
#include "TrendDataSet.h"

#include "SeriesLodIndex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "TrendErrors.h"

namespace trend {
namespace {

// A stretch of the merged tail taken from the data set's points or from the block.
struct MergeRun {
    // True when the run's rows come from the pending block, false when they are the data set's own
    // points.
    bool fromBlock;
    // Consecutive rows from one source; addRun never stores zero and joins a run onto the previous
    // one of the same source.
    size_t length;
};

// Seals the open block as soon as it fills, so the next append starts a fresh block.
void appendSealing(CompactColumn& column, double value) {
    column.append(value);
    if (column.openBlockFull()) {
        column.sealOpenBlock();
    }
}

// appendToOpenBlock takes only what fits and returns that count: with room for 3 of 10 values, the
// first pass takes 3 and seals, and later passes place the other 7.
void appendSealing(CompactColumn& column, const double* values, size_t count) {
    for (size_t done = 0; done < count;) {
        done += column.appendToOpenBlock(values + done, count - done);
        if (column.openBlockFull()) {
            column.sealOpenBlock();
        }
    }
}

// The same, handing on the Exact integers the values are already held as.
void appendSealing(CompactColumn& column, const double* values, const CompactColumn::Exact* exact,
                   size_t count) {
    for (size_t done = 0; done < count;) {
        done += column.appendToOpenBlock(values + done, exact + done, count - done);
        if (column.openBlockFull()) {
            column.sealOpenBlock();
        }
    }
}

// Marked noreturn so the checked accessors need no return after calling it.
[[noreturn]] void pointOutOfRange(size_t j, size_t count) {
    throw ListIndexError("point index " + std::to_string(j) + " out of range (" +
                         std::to_string(count) + " points)");
}

// The first index in [from, to) for which before(index) is false; before is true up to a point
// and false after it.
template <typename Before>
size_t firstNotBefore(size_t from, size_t to, Before before) {
    // Binary search keeping before() true below from and false at and after to. Example: [0, 8)
    // with before true for 0..4: middle 4 gives from 5, middle 6 gives to 6, middle 5 gives to 5,
    // and 5 is returned. An empty range returns from.
    while (from < to) {
        const size_t middle = from + (to - from) / 2;
        if (before(middle)) {
            from = middle + 1;
        } else {
            to = middle;
        }
    }
    return from;
}

}  // namespace

void SeriesPoints::sealBlock() {
    // sealedBlocks() read before sealing is the open block's number, so the index entry and the
    // null mask name the block about to be sealed.
    blocks_.addBlock(values_.openBlock(), nulls_.blockMask(values_.sealedBlocks()));
    values_.sealOpenBlock();
}

void SeriesPoints::append(const double* values, const uint8_t* isNull, size_t count) {
    for (size_t done = 0; done < count;) {
        // The column size before this chunk, so first + k is the absolute index of the chunk's
        // point k.
        const size_t first = values_.size();
        const size_t took = values_.appendToOpenBlock(values + done, count - done);
        for (size_t k = 0; k < took; ++k) {
            // Marks are set before the block can be sealed, because sealBlock copies the block's
            // null mask into the index.
            if (isNull[done + k] != 0) {
                nulls_.mark(first + k);
            }
        }
        done += took;
        if (values_.openBlockFull()) {
            sealBlock();  // the block's null marks are in place
        }
    }
}

void SeriesPoints::append(const double* values, const CompactColumn::Exact* exact, size_t count,
                          const size_t* nullOffsets, size_t nullCount) {
    size_t done = 0;
    size_t nextNull = 0;
    while (done < count) {
        const size_t first = values_.size();
        const size_t took = values_.appendToOpenBlock(values + done, exact + done, count - done);
        // nextNull carries across chunks. An offset relative to the run becomes absolute as first
        // + offset - done: with done 5, first 105 and offset 7, point 107 is marked.
        for (; nextNull < nullCount && nullOffsets[nextNull] < done + took; ++nextNull) {
            nulls_.mark(first + nullOffsets[nextNull] - done);
        }
        done += took;
        if (values_.openBlockFull()) {
            sealBlock();  // the block's null marks are in place
        }
    }
}

void SeriesPoints::truncate(size_t count) {
    values_.truncate(count);
    nulls_.truncate(count);
    // After the cut, the index keeps entries only for the blocks that are still sealed.
    blocks_.truncate(values_.sealedBlocks());
}

// Copies whole leading blocks of all three parts; mergeBlock starts each merged column from such a
// copy.
SeriesPoints SeriesPoints::prefix(size_t blocks) const {
    SeriesPoints copy;
    copy.values_ = values_.prefix(blocks);
    copy.nulls_ = nulls_.prefix(blocks);
    copy.blocks_ = blocks_.prefix(blocks);
    return copy;
}

void SeriesPoints::clear() {
    values_.clear();
    nulls_.clear();
    blocks_.clear();
}

size_t SeriesPoints::memoryBytes() const {
    return values_.memoryBytes() + nulls_.memoryBytes() + blocks_.memoryBytes();
}

double TrendSeries::YValue(size_t j) const {
    if (j >= Count()) {
        pointOutOfRange(j, Count());
    }
    return points_.values().at(j);
}

bool TrendSeries::IsNull(size_t j) const {
    if (j >= Count()) {
        pointOutOfRange(j, Count());
    }
    return points_.nulls().test(j);
}

void TrendSeries::readValues(size_t from, size_t count, double* out) const {
    // Written as count > Count() - from, which avoids overflow in from + count; from is checked
    // first so the subtraction cannot wrap.
    if (from > Count() || count > Count() - from) {
        pointOutOfRange(from + count - 1, Count());
    }
    points_.values().read(from, count, out);
}

void TrendSeries::extendByValues(size_t from, size_t count, double& low, double& high) const {
    if (from > Count() || count > Count() - from) {
        pointOutOfRange(from + count - 1, Count());
    }
    points_.values().extend(from, count, low, high);
}

void TrendSeries::clearPoints() {
    points_.clear();
    // Infinite extents make the first noteValue set both bounds.
    minY_ = std::numeric_limits<double>::infinity();
    maxY_ = -std::numeric_limits<double>::infinity();
}

void TrendSeries::noteValue(double value) {
    minY_ = std::min(minY_, value);
    maxY_ = std::max(maxY_, value);
}

void PointBlock::appendTo(CompactColumn& column, double value) {
    appendSealing(column, value);
}

void PointBlock::addRow(TDateTime x, std::span<const double> values,
                        std::span<const uint8_t> nulls) {
    // One row, its values a column each: series i's at i.
    const uint32_t row = 0;
    // Stride 1 and row 0 put series i's value at i * 1 + 0 = i.
    addRows({&x, 1}, {&row, 1}, values.data(), nulls.data(), 1);
}

void PointBlock::addRows(std::span<const TDateTime> times, std::span<const uint32_t> rows,
                         const double* values, const uint8_t* nulls, size_t stride) {
    // Every column holds this many rows before the call; the catch cuts each back to it so the
    // block stays rectangular.
    const size_t first = times_.size();
    try {
        for (size_t i = 0; i < values_.size(); ++i) {
            for (size_t k = 0; k < rows.size(); ++k) {
                const size_t at = i * stride + rows[k];
                if (nulls[at] != 0) {
                    // The mark goes at first + k, the index this value gets in its column.
                    nulls_[i].mark(first + k);
                }
                appendTo(values_[i], values[at]);
            }
        }
        for (TDateTime x : times) {
            appendTo(times_, x);
        }
    } catch (...) {
        for (size_t i = 0; i < values_.size(); ++i) {
            values_[i].truncate(first);
            nulls_[i].truncate(first);
        }
        times_.truncate(first);
        throw;
    }
}

void PointBlock::addSeries() {
    // A column can only be added while the block is empty, so every column keeps rowCount() rows.
    if (!times_.empty()) {
        throw std::logic_error("a column can only join a block without rows");
    }
    values_.emplace_back(ColumnCodec::Decimal);
    nulls_.emplace_back();
}

// Keeps the columns and drops the rows, unlike assigning PointBlock(), which also drops the
// columns.
void PointBlock::clear() {
    times_.clear();
    for (auto& column : values_) {
        column.clear();
    }
    for (auto& column : nulls_) {
        column.clear();
    }
}

TDateTime TimeView::operator[](size_t j) const {
    if (j >= size()) {
        pointOutOfRange(j, size());
    }
    return column_->at(j);
}

template <typename Before>
size_t TimeView::partitionPoint(size_t from, Before before) const {
    // Searches in two steps: first over the first values of the sealed blocks after from's block,
    // then within the block that step selects.
    constexpr size_t kBlock = CompactColumn::kBlock;
    const size_t n = size();
    if (from >= n) {
        return n;
    }
    // The first values of the sealed blocks after from's block narrow the search to a block.
    size_t low = from;
    size_t high = n;
    const size_t firstBlock = from / kBlock + 1;
    const size_t blocks = column_->sealedBlocks();
    if (firstBlock < blocks) {
        const size_t b = firstNotBefore(
            firstBlock, blocks, [&](size_t block) { return before(column_->firstOfBlock(block)); });
        if (b < blocks) {
            // Block b's first value is not before, so the answer lies at or below b * kBlock.
            high = b * kBlock;
        }
        if (b > firstBlock) {
            // Block b - 1's first value is before, so the answer lies after its start. With b = 3,
            // the final search covers rows 2 * kBlock up to 3 * kBlock.
            low = (b - 1) * kBlock;
        }
    }
    return firstNotBefore(low, high, [&](size_t j) { return before(column_->at(j)); });
}

size_t TimeView::lowerBound(TDateTime t, size_t from) const {
    return partitionPoint(from, [t](double x) { return x < t; });
}

size_t TimeView::upperBound(TDateTime t, size_t from) const {
    // Treats equal times as before, so the result lies past every point at t; mergeBlock uses this
    // to place block rows after points of the same time.
    return partitionPoint(from, [t](double x) { return !(t < x); });
}

void TimeView::read(size_t from, size_t count, double* out) const {
    if (from > size() || count > size() - from) {
        pointOutOfRange(from + count - 1, size());
    }
    column_->read(from, count, out);
}

TrendDataSet::TrendDataSet(std::vector<TColor> palette, TColor chartColor, TColor backWallColor)
    : palette_(std::move(palette)), chartColor_(chartColor), backWallColor_(backWallColor) {
    // The design series draws circle pointers and leaves nulls unpainted; AddSeries makes it the
    // list's first series.
    design_ = std::make_shared<TrendSeries>();
    design_->Format.Pointer = SeriesPointer{true, psCircle, 3, 3};
    design_->Format.SmallDots = false;
    design_->Format.TreatNulls = NullTreatment::DontPaint;
    AddSeries(design_);
}

TrendSeries& TrendDataSet::Series(size_t i) {
    return *SeriesHandle(i);
}
const TrendSeries& TrendDataSet::Series(size_t i) const {
    return *SeriesHandle(i);
}

const TrendDataSet::SeriesPtr& TrendDataSet::SeriesHandle(size_t i) const {
    if (i >= list_.size()) {
        throw ListIndexError("series index " + std::to_string(i) + " out of range (" +
                             std::to_string(list_.size()) + " series)");
    }
    return list_[i];
}

TColor TrendDataSet::nextPaletteColor() {
    // Keeps the existing witnesses; new entries are kNoSeries, which fails the witness <
    // list_.size() test below.
    paletteWitness_.resize(palette_.size(), kNoSeries);
    for (size_t p = 0; p < palette_.size(); ++p) {
        const TColor color = palette_[p];
        // Colours equal to the chart or back wall are never handed out from this loop.
        if (color == chartColor_ || color == backWallColor_) {
            continue;
        }
        size_t& witness = paletteWitness_[p];
        // A witness still showing the colour proves it is taken without scanning the list.
        if (witness < list_.size() && list_[witness]->SeriesColor == color) {
            continue;
        }
        const auto used = std::find_if(list_.begin(), list_.end(),
                                       [&](const SeriesPtr& s) { return s->SeriesColor == color; });
        if (used == list_.end()) {
            witness = list_.size();  // the series about to be added
            return color;
        }
        witness = static_cast<size_t>(used - list_.begin());
    }
    // With every colour taken, the palette is cycled by series count: with 4 colours and 6 series,
    // palette_[2] is returned. An empty palette gives 0.
    return palette_.empty() ? 0 : palette_[list_.size() % palette_.size()];
}

void TrendDataSet::AddSeries(SeriesPtr s) {
    ++revision_;
    // Adding to an empty list first drops every point and the pending block's columns.
    if (list_.empty()) {
        times_.clear();
        pending_ = PointBlock();
    }
    if (!times_.empty() || !pending_.empty()) {
        throw std::logic_error("a series can only join a data set without points");
    }
    // Points the series held elsewhere are dropped, since its point count must match the shared
    // time column.
    s->clearPoints();
    if (s->SeriesColor == clDefault) {
        s->SeriesColor = nextPaletteColor();
    }
    list_.push_back(std::move(s));
    try {
        // Pending column i belongs to series i; the pop_back below keeps the two counts equal if
        // this fails.
        pending_.addSeries();
    } catch (...) {
        list_.pop_back();
        throw;
    }
}

void TrendDataSet::RemoveAllSeries() {
    ++revision_;
    list_.clear();
    times_.clear();
    pending_ = PointBlock();
}

void TrendDataSet::ClearPoints() {
    ++revision_;
    times_.clear();
    for (auto& s : list_) {
        s->clearPoints();
    }
    pending_.clear();
}

template <typename Append>
void TrendDataSet::appendAll(Append append) {
    // Relies on every series holding exactly times_.size() points, so one count restores them all.
    const size_t count = times_.size();
    std::vector<std::pair<double, double>> extents;
    extents.reserve(list_.size());
    for (const auto& s : list_) {
        extents.emplace_back(s->minY_, s->maxY_);
    }
    try {
        append();
    } catch (...) {
        times_.truncate(count);
        for (size_t i = 0; i < list_.size(); ++i) {
            list_[i]->points_.truncate(count);
            list_[i]->minY_ = extents[i].first;
            list_[i]->maxY_ = extents[i].second;
        }
        throw;
    }
}

void TrendDataSet::AddRow(TDateTime x, std::span<const double> values,
                          std::span<const uint8_t> nulls) {
    // Longer spans are accepted, and only the first list_.size() entries are used.
    if (values.size() < list_.size() || nulls.size() < list_.size()) {
        throw std::logic_error("a row needs one value per series");
    }
    // Only a strictly earlier time goes to the pending block; an equal time is appended directly,
    // after the existing points.
    if (!times_.empty() && x < MaxXValue()) {
        pending_.addRow(x, values, nulls);
        return;
    }
    ++revision_;
    appendAll([&] {
        for (size_t i = 0; i < list_.size(); ++i) {
            list_[i]->points_.append(values[i], nulls[i] != 0);
            list_[i]->noteValue(values[i]);
        }
        appendSealing(times_, x);
    });
}

void TrendDataSet::AppendRows(std::span<const TDateTime> times, std::span<const uint32_t> rows,
                              const double* values, const uint8_t* nulls, size_t stride) {
    const size_t count = rows.size();
    if (list_.empty() || count == 0) {
        return;
    }
    // Only the last row index is checked against stride, the rows being taken as ascending, and
    // only the first time against the last point.
    if (times.size() != count || rows.back() >= stride || !canAppendAt(times.front())) {
        throw std::logic_error("rows to append need one value per series, in time order");
    }
    ++revision_;
    // Rows taken one after another are appended from where they lie; others are gathered.
    const bool adjacent = rows.back() - rows.front() == count - 1;
    // The gather buffers are allocated once and reused for each series.
    std::vector<double> gatheredValues(adjacent ? 0 : count);
    std::vector<uint8_t> gatheredNulls(adjacent ? 0 : count);
    appendAll([&] {
        for (size_t i = 0; i < list_.size(); ++i) {
            const double* columnValues = values + i * stride;
            const uint8_t* columnNulls = nulls + i * stride;
            const double* run = columnValues + rows.front();
            const uint8_t* runNulls = columnNulls + rows.front();
            if (!adjacent) {
                for (size_t k = 0; k < count; ++k) {
                    gatheredValues[k] = columnValues[rows[k]];
                    gatheredNulls[k] = columnNulls[rows[k]];
                }
                run = gatheredValues.data();
                runNulls = gatheredNulls.data();
            }
            TrendSeries& series = *list_[i];
            double low = series.minY_;
            double high = series.maxY_;
            for (size_t k = 0; k < count; ++k) {
                // Extents take in null points' values as well, as MinYValue documents.
                low = run[k] < low ? run[k] : low;
                high = run[k] > high ? run[k] : high;
            }
            series.points_.append(run, runNulls, count);
            series.minY_ = low;
            series.maxY_ = high;
        }
        appendSealing(times_, times.data(), count);
    });
}

void TrendDataSet::AddEarlierRows(std::span<const TDateTime> times, std::span<const uint32_t> rows,
                                  const double* values, const uint8_t* nulls, size_t stride) {
    if (list_.empty() || rows.empty()) {
        return;
    }
    if (times.size() != rows.size() || rows.back() >= stride ||
        std::any_of(times.begin(), times.end(), [this](TDateTime x) { return canAppendAt(x); })) {
        throw std::logic_error("earlier rows need one value per series, before the last point");
    }
    pending_.addRows(times, rows, values, nulls, stride);
}

size_t TrendDataSet::memoryBytes() const {
    // The pending block's columns are not counted.
    size_t bytes = times_.memoryBytes();
    for (const auto& s : list_) {
        bytes += s->points_.memoryBytes();
    }
    return bytes;
}

void TrendDataSet::commitPending() {
    if (!pending_.empty()) {
        // Clearing afterwards keeps the pending block's columns for the next earlier rows.
        mergeBlock(pending_);
        pending_.clear();
    }
}

void TrendDataSet::RemoveRows(size_t first, size_t count) {
    // Merging first makes first and count refer to points in their final order.
    commitPending();
    const size_t n = times_.size();
    // The check is written so that first + count cannot overflow.
    if (first > n || count > n - first) {
        throw ListIndexError("points " + std::to_string(first) + " to " +
                             std::to_string(first + count) + " out of range (" + std::to_string(n) +
                             " points)");
    }
    if (count == 0) {
        return;
    }
    ++revision_;
    // The points after the removed ones are read out, the columns cut back to `first` and those
    // points appended again: following removes the last rows, so that is mostly nothing.
    const size_t later = first + count;
    std::vector<double> laterTimes(n - later);
    times_.read(later, laterTimes.size(), laterTimes.data());
    // Sized like laterTimes; readValues then overwrites the contents.
    std::vector<std::vector<double>> laterValues(list_.size(), laterTimes);
    std::vector<std::vector<uint8_t>> laterNulls(list_.size(), std::vector<uint8_t>(n - later));
    for (size_t i = 0; i < list_.size(); ++i) {
        list_[i]->readValues(later, laterTimes.size(), laterValues[i].data());
        // Walks only the null points from later on.
        for (size_t j = list_[i]->nextNull(later); j < n; j = list_[i]->nextNull(j + 1)) {
            laterNulls[i][j - later] = 1;
        }
    }
    times_.truncate(first);
    for (size_t i = 0; i < list_.size(); ++i) {
        TrendSeries& series = *list_[i];
        series.points_.truncate(first);
        series.minY_ = std::numeric_limits<double>::infinity();
        series.maxY_ = -std::numeric_limits<double>::infinity();
        // Extents are rebuilt from the remaining points, nulls included, before the later points
        // widen them again.
        series.extendByValues(0, first, series.minY_, series.maxY_);
        for (size_t r = 0; r < laterTimes.size(); ++r) {
            series.points_.append(laterValues[i][r], laterNulls[i][r] != 0);
            series.noteValue(laterValues[i][r]);
        }
    }
    for (double x : laterTimes) {
        appendSealing(times_, x);
    }
}

void TrendDataSet::mergeBlock(PointBlock& block) {
    ++revision_;
    constexpr size_t kBlock = CompactColumn::kBlock;
    const size_t k = block.rowCount();
    // Points of equal time keep the order they were added in.
    std::vector<size_t> order;
    bool sorted = true;
    // Stops at the first time that descends; a block already in order skips the sort.
    for (size_t r = 1; r < k && sorted; ++r) {
        sorted = !(block.times_.at(r) < block.times_.at(r - 1));
    }
    if (!sorted) {
        order.resize(k);
        std::iota(order.begin(), order.end(), 0);
        // stable_sort keeps rows of equal time in the order they were added.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return block.times_.at(a) < block.times_.at(b);
        });
    }
    // Maps a position in merged order to the block row holding it.
    const auto blockRow = [&](size_t r) { return sorted ? r : order[r]; };
    const auto blockTime = [&](size_t r) { return block.times_.at(blockRow(r)); };

    const TimeView times = this->times();
    const size_t n = times.size();
    // Existing points at the earliest block time stay in front of the block rows.
    const size_t tailStart = times.upperBound(blockTime(0));
    // Whole blocks before the first merged point are kept as they are held.
    const size_t keptBlocks = tailStart / kBlock;
    std::vector<MergeRun> runs;
    auto addRun = [&](bool fromBlock, size_t length) {
        if (length == 0) {
            return;
        }
        if (!runs.empty() && runs.back().fromBlock == fromBlock) {
            runs.back().length += length;
        } else {
            runs.push_back({fromBlock, length});
        }
    };
    addRun(false, tailStart - keptBlocks * kBlock);
    size_t i = tailStart;
    size_t j = 0;
    // Old points not after the current block time go first, then block rows strictly before the
    // next old time. Old tail 5 and block 3, 4 give runs block 2, old 1.
    while (i < n && j < k) {
        if (times[i] <= blockTime(j)) {
            const size_t end = times.upperBound(blockTime(j), i);
            addRun(false, end - i);
            i = end;
        } else {
            const TDateTime t = times[i];
            const size_t end = firstNotBefore(j, k, [&](size_t r) { return blockTime(r) < t; });
            addRun(true, end - j);
            j = end;
        }
    }
    addRun(false, n - i);
    addRun(true, k - j);

    // The merged columns are built beside the old ones, which change only when nothing more
    // can fail.
    const size_t keptRows = keptBlocks * kBlock;
    // The rows of one column in merged order, old points and block rows, handed on in runs to
    // sink(values, exact, count, nullOffsets, nullCount) with the integers they are held as, so
    // that they are not checked again.
    using Exact = CompactColumn::Exact;
    auto merge = [&](const CompactColumn& values, const NullBits& nulls,
                     const CompactColumn& blockValues, const NullBits& blockNulls, auto sink) {
        double buffer[kBlock];
        Exact exact[kBlock];
        size_t nullOffsets[kBlock];
        // Rows [from, from + count) of a column, in order.
        auto stretch = [&](const CompactColumn& column, const NullBits& marks, size_t from,
                           size_t count) {
            size_t nextNull = marks.next(from);
            for (size_t end = from + count; from < end;) {
                // Chunks never cross a source block boundary: from = kBlock - 2 with count 5 reads
                // 2, then 3.
                const size_t take = std::min(end - from, kBlock - from % kBlock);
                column.read(from, take, buffer, exact);
                size_t nullCount = 0;
                for (; nextNull < from + take; nextNull = marks.next(nextNull + 1)) {
                    nullOffsets[nullCount++] = nextNull - from;
                }
                sink(buffer, exact, take, nullOffsets, nullCount);
                from += take;
            }
        };
        // Runs start right after the kept whole blocks, which the prefix copies already hold.
        size_t mainAt = keptRows;
        size_t blockAt = 0;
        for (const MergeRun& run : runs) {
            if (!run.fromBlock) {
                stretch(values, nulls, mainAt, run.length);
                mainAt += run.length;
            } else if (sorted) {
                stretch(blockValues, blockNulls, blockAt, run.length);
                blockAt += run.length;
            } else {
                // Unsorted block rows are read one at a time, in the order blockRow gives.
                for (size_t r = 0; r < run.length; ++r) {
                    const size_t row = blockRow(blockAt++);
                    blockValues.read(row, 1, buffer, exact);
                    nullOffsets[0] = 0;
                    sink(buffer, exact, 1, nullOffsets, blockNulls.test(row) ? 1 : 0);
                }
            }
        }
    };
    // Column by column, the columns shared out among the cores.
    CompactColumn mergedTimes;
    std::vector<SeriesPoints> mergedPoints(list_.size());
    // Column 0 is the time column and column c is series c - 1. Each call writes only its own
    // target, so workers share nothing writable.
    auto mergeColumn = [&](size_t c) {
        if (c == 0) {
            mergedTimes = times_.prefix(keptBlocks);
            merge(times_, NullBits(), block.times_, NullBits(),
                  [&](const double* x, const Exact* e, size_t count, const size_t*, size_t) {
                      appendSealing(mergedTimes, x, e, count);
                  });
            return;
        }
        const size_t s = c - 1;
        const SeriesPoints& old = list_[s]->points_;
        SeriesPoints& merged = mergedPoints[s];
        merged = old.prefix(keptBlocks);
        merge(old.values(), old.nulls(), block.values_[s], block.nulls_[s],
              [&](const double* v, const Exact* e, size_t count, const size_t* nullOffsets,
                  size_t nullCount) { merged.append(v, e, count, nullOffsets, nullCount); });
    };
    const size_t columns = list_.size() + 1;
    // hardware_concurrency may return 0; then no helpers start and the calling thread merges every
    // column.
    const size_t threads = std::min<size_t>(columns, std::thread::hardware_concurrency());
    std::vector<std::exception_ptr> failures(columns);
    std::atomic<size_t> next{0};
    auto mergeColumns = [&] {
        // The atomic counter hands each column index to exactly one thread.
        for (size_t c = next++; c < columns; c = next++) {
            try {
                mergeColumn(c);
            } catch (...) {
                failures[c] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    // Counting starts at 1 because the calling thread also runs mergeColumns.
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(mergeColumns);
        } catch (const std::system_error&) {
            break;  // fewer helpers: the others take their columns
        }
    }
    mergeColumns();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // Every thread has finished before a failure is rethrown, and the old columns are still
    // unchanged at that point.
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    times_ = std::move(mergedTimes);
    for (size_t s = 0; s < list_.size(); ++s) {
        TrendSeries& series = *list_[s];
        series.points_ = std::move(mergedPoints[s]);
        // The old extents already cover the old points; only the block's values, nulls included,
        // widen them.
        for (size_t r = 0; r < k; ++r) {
            series.noteValue(block.values_[s].at(r));
        }
    }
}

}  // namespace trend
