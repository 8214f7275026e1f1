#pragma once

#include <functional>

#include "Regional.h"
#include "TrendFileReader.h"
#include "TrendViewState.h"

namespace trend {

// What a load shows in the window, told by the loader as it happens: the chart title, the
// value grid's titles, the sample interval, and after every file the scroll state and the time
// window; at the end of a load without error the proposed limits, the point count, the time of
// the last point and the last values. A load started with "ReadFile" that ends with none of its
// data in the time window moves the window to the end of the data, keeping its width, so that
// the chart never comes up empty.
class LoadIntoView : public LoadObserver {
public:
    LoadIntoView(TrendViewState& state, const RegionalSettings& regional,
                 LoadMode mode = LoadMode::Read)
        : state_(state), regional_(regional), mode_(mode) {}

    void loadStarted(int decimationSeconds, long long rowLimit) override;
    void deviceTitleRead(const std::string& title, LoadMode mode) override;
    void columnTitlesRead(const std::vector<std::string>& titles) override;
    void sampleIntervalFound(double seconds) override;
    void fileLoaded(const FileLoaded& file) override;
    void advanced() override;
    void rowsRead(size_t rowsAccepted) override;
    void loadFinished();

    // Told the rows taken so far as a file is read, to show progress.
    std::function<void(size_t)> onRowsRead;

private:
    TrendViewState& state_;
    const RegionalSettings& regional_;
    LoadMode mode_;
};

// A click on "ReadFile" or "AddFile": loads through reader into state's data set and shows
// the result, the automatic axes fitted. Raises the error that ended the load, after showing
// what was read before it.
LoadResult LoadAndShow(TrendViewState& state, TrendFileReader& reader, const LoadRequest& request,
                       TrendRunHooks& hooks, const RegionalSettings& regional,
                       std::function<void(size_t)> onRowsRead = nullptr);

// Rows that following the file read last added: the chart title's time range, the scroll
// state and the texts a load shows. The time window moves with the end of the data when it
// showed that end before the rows came (windowAtEnd), and otherwise stays where the user put it.
void ShowFollowedRows(TrendViewState& state, const RegionalSettings& regional, bool windowAtEnd);

// Whether the time window shows the last point of the data.
bool WindowShowsTheEnd(const TrendViewState& state);

}  // namespace trend
