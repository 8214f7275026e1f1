#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CompactColumn.h"
#include "Mydatetimeunit.h"
#include "NullBits.h"
#include "SeriesLodIndex.h"
#include "TrendColors.h"

namespace trend {

enum class VertAxisSide { Left, Right };
enum class NullTreatment { DontPaint, Skip, Ignore };

// Pointer styles 0..15; a style number beyond 15 is drawn without a pointer.
enum PointerStyle : int {
    psRectangle = 0,
    psCircle,
    psTriangle,
    psDownTriangle,
    psCross,
    psDiagCross,
    psStar,
    psDiamond,
    psSmallDot,
    psNothing,
    psLeftTriangle,
    psRightTriangle,
    psHexagon,
    psVisual,
    psDonut,
    psArrow
};

struct SeriesPointer {
    bool Visible = true;
    int Style = psCircle;
    int HorizSize = 3;
    int VertSize = 3;
};

// What AssignFormat copies from the template series.
struct SeriesFormat {
    SeriesPointer Pointer;
    bool SmallDots = false;
    NullTreatment TreatNulls = NullTreatment::DontPaint;
};

class TrendDataSet;

// The points of one value column: the values, the null marks and the block extents.
class SeriesPoints {
public:
    size_t size() const { return values_.size(); }
    void append(double value, bool isNull) {
        if (isNull) {
            nulls_.mark(values_.size());
        }
        values_.append(value);
        if (values_.openBlockFull()) {
            sealBlock();
        }
    }
    // Appends a run of values; isNull[k] tells whether point k of the run is a null point.
    void append(const double* values, const uint8_t* isNull, size_t count);
    // Appends a run of values read from another series with the integers they are held as; the
    // points at the ascending offsets nullOffsets[0, nullCount) of the run are null points.
    void append(const double* values, const CompactColumn::Exact* exact, size_t count,
                const size_t* nullOffsets, size_t nullCount);
    // Back to the first `count` points, after a failed append.
    void truncate(size_t count);
    // The points of the first `blocks` whole blocks.
    SeriesPoints prefix(size_t blocks) const;
    void clear();
    size_t memoryBytes() const;

    const CompactColumn& values() const { return values_; }
    const NullBits& nulls() const { return nulls_; }
    const SeriesLodIndex& blocks() const { return blocks_; }

private:
    // Adds the full open block's extents to the index and seals it.
    void sealBlock();

    CompactColumn values_{ColumnCodec::Decimal};
    NullBits nulls_;
    SeriesLodIndex blocks_;
};

// One value column: attributes and the values of its points. The times are the data set's.
class TrendSeries {
public:
    std::string Title;
    VertAxisSide VertAxis = VertAxisSide::Left;
    TColor SeriesColor = clDefault;
    SeriesFormat Format;
    bool Active = true;

    void AssignFormat(const TrendSeries& source) { Format = source.Format; }

    size_t Count() const { return points_.size(); }
    double YValue(size_t j) const;
    bool IsNull(size_t j) const;
    TColor ValueColor(size_t j) const { return IsNull(j) ? clNone : clDefault; }
    // Over all points, null points included; 0 without points.
    double MinYValue() const { return Count() == 0 ? 0.0 : minY_; }
    double MaxYValue() const { return Count() == 0 ? 0.0 : maxY_; }
    size_t NullCount() const { return points_.nulls().count(); }

    // The values of points [from, from + count) into out: every reader of many values goes
    // through here, a block at a time.
    void readValues(size_t from, size_t count, double* out) const;
    // The first null point at or after from; NullBits::kNone when there is none.
    size_t nextNull(size_t from) const { return points_.nulls().next(from); }
    // low and high widened to the values of points [from, from + count), null points taken in.
    void extendByValues(size_t from, size_t count, double& low, double& high) const;

private:
    friend class TrendDataSet;

    void clearPoints();
    void noteValue(double value);

    SeriesPoints points_;
    double minY_ = std::numeric_limits<double>::infinity();
    double maxY_ = -std::numeric_limits<double>::infinity();
};

// Rows added out of time order, kept aside and merged into the data set in one step.
class PointBlock {
public:
    explicit PointBlock(size_t seriesCount = 0) : values_(seriesCount), nulls_(seriesCount) {}
    size_t seriesCount() const { return values_.size(); }
    size_t rowCount() const { return times_.size(); }
    bool empty() const { return times_.empty(); }
    // One more column; the block must hold no rows.
    void addSeries();
    void addRow(TDateTime x, std::span<const double> values, std::span<const uint8_t> nulls);
    // Rows held as TrendDataSet::AppendRows takes them.
    void addRows(std::span<const TDateTime> times, std::span<const uint32_t> rows,
                 const double* values, const uint8_t* nulls, size_t stride);
    void clear();

private:
    friend class TrendDataSet;

    void appendTo(CompactColumn& column, double value);

    CompactColumn times_{ColumnCodec::Milliseconds};
    std::vector<CompactColumn> values_;
    std::vector<NullBits> nulls_;
};

// The times of the data set's points, ascending: a view that reads them from the data set and
// is valid until its points change.
class TimeView {
public:
    explicit TimeView(const CompactColumn& column) : column_(&column) {}
    size_t size() const { return column_->size(); }
    bool empty() const { return column_->empty(); }
    TDateTime operator[](size_t j) const;
    TDateTime front() const { return (*this)[0]; }
    TDateTime back() const { return (*this)[size() - 1]; }
    // The first index from `from` on whose time is not less than t, or size().
    size_t lowerBound(TDateTime t, size_t from = 0) const;
    // The first index from `from` on whose time is greater than t, or size().
    size_t upperBound(TDateTime t, size_t from = 0) const;
    // Times [from, from + count) into out.
    void read(size_t from, size_t count, double* out) const;

    // Walks the times one by one, each read when it is looked at.
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using reference = double;
        using pointer = void;
        Iterator() = default;
        Iterator(const CompactColumn* column, size_t j) : column_(column), j_(j) {}
        double operator*() const { return column_->at(j_); }
        double operator[](difference_type k) const { return *(*this + k); }
        Iterator& operator++() { return *this += 1; }
        Iterator operator++(int) { return std::exchange(*this, *this + 1); }
        Iterator& operator--() { return *this -= 1; }
        Iterator operator--(int) { return std::exchange(*this, *this - 1); }
        Iterator& operator+=(difference_type k) {
            j_ = static_cast<size_t>(static_cast<difference_type>(j_) + k);
            return *this;
        }
        Iterator& operator-=(difference_type k) { return *this += -k; }
        friend Iterator operator+(Iterator it, difference_type k) { return it += k; }
        friend Iterator operator+(difference_type k, Iterator it) { return it += k; }
        friend Iterator operator-(Iterator it, difference_type k) { return it -= k; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.j_) - static_cast<difference_type>(b.j_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.j_ == b.j_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.j_ <=> b.j_; }

    private:
        const CompactColumn* column_ = nullptr;
        size_t j_ = 0;
    };
    Iterator begin() const { return Iterator(column_, 0); }
    Iterator end() const { return Iterator(column_, size()); }

private:
    template <typename Before>
    size_t partitionPoint(size_t from, Before before) const;

    const CompactColumn* column_;
};

// The loaded trend: the chart's series list, its title and the bottom axis's title.
// Invariant: every series in the list has one point per entry of the shared time vector, and
// the times ascend.
class TrendDataSet {
public:
    using SeriesPtr = std::shared_ptr<TrendSeries>;

    explicit TrendDataSet(std::vector<TColor> palette = DefaultSeriesPalette(),
                          TColor chartColor = clBtnFace, TColor backWallColor = clBtnFace);

    // The design series, template of every series the reader creates.
    const SeriesPtr& Series1() const { return design_; }

    size_t SeriesCount() const { return list_.size(); }
    TrendSeries& Series(size_t i);
    const TrendSeries& Series(size_t i) const;
    const SeriesPtr& SeriesHandle(size_t i) const;

    // Appends s to the list; a series of colour clDefault takes the first free palette colour.
    void AddSeries(SeriesPtr s);
    void RemoveAllSeries();
    // Removes all points of every series.
    void ClearPoints();

    size_t Count() const { return times_.size(); }
    TDateTime XValue(size_t j) const { return times()[j]; }
    TimeView times() const { return TimeView(times_); }
    TDateTime MinXValue() const { return times_.empty() ? 0.0 : times_.at(0); }
    TDateTime MaxXValue() const { return times_.empty() ? 0.0 : times_.at(times_.size() - 1); }

    // Adds one point to every series at time x; a point whose time lies before the last one
    // goes into the pending block and takes its place at the next commitPending().
    // values and nulls hold one entry per series.
    void AddRow(TDateTime x, std::span<const double> values, std::span<const uint8_t> nulls);
    // Adds many rows at once, held a column at a time: row k has time times[k], and its value
    // and null mark of series i lie at i * stride + rows[k] of values and nulls. The times
    // ascend and none lies before the last point (canAppendAt), so no point needs to be placed
    // among earlier ones.
    void AppendRows(std::span<const TDateTime> times, std::span<const uint32_t> rows,
                    const double* values, const uint8_t* nulls, size_t stride);
    // Adds rows held as AppendRows takes them, each before the last point, to the pending
    // block, in their order.
    void AddEarlierRows(std::span<const TDateTime> times, std::span<const uint32_t> rows,
                        const double* values, const uint8_t* nulls, size_t stride);
    bool canAppendAt(TDateTime x) const { return times_.empty() || x >= MaxXValue(); }
    // Places the pending earlier points among the others: after every point of the same time.
    void commitPending();
    // Takes points first .. first + count - 1 out of every series (after placing the pending
    // points): following takes back a row read from a line that was not complete yet, and the
    // rows of a followed file that is read again.
    void RemoveRows(size_t first, size_t count);
    // Counts every change of the points or of the series list, for views that cache.
    uint64_t revision() const { return revision_; }
    // The smallest and largest value of every block of points of series, kept as the points
    // are added; for drawing and fitting axes without reading every point.
    const SeriesLodIndex& BlockIndex(const TrendSeries& series) const {
        return series.points_.blocks();
    }
    // Bytes the columns hold on to, capacity included.
    size_t memoryBytes() const;

    // The device title of the last file read in read mode; the time axis shows it and the
    // summary file is filed under it.
    std::string DeviceTitle;

private:
    void mergeBlock(PointBlock& block);
    // Runs append, and on a failure takes every column back to where it was.
    template <typename Append>
    void appendAll(Append append);
    TColor nextPaletteColor();

    std::vector<TColor> palette_;
    TColor chartColor_;
    TColor backWallColor_;
    SeriesPtr design_;
    std::vector<SeriesPtr> list_;
    CompactColumn times_{ColumnCodec::Milliseconds};
    PointBlock pending_;
    uint64_t revision_ = 0;
    // Per palette colour, the index of a series last seen in it (kNoSeries: none), so that
    // adding a series does not look at every other one. A witness whose colour has been changed
    // since is looked for again.
    static constexpr size_t kNoSeries = static_cast<size_t>(-1);
    std::vector<size_t> paletteWitness_;
};

}  // namespace trend
