#pragma once

#include <string>
#include <vector>

#include "TrendFileReader.h"

namespace trendtest {

std::string fixtureFolder();

// A folder of its own below the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    // Writes bytes to path()/name and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// Lines joined with CR LF, the last one included.
std::string crlfLines(const std::vector<std::string>& lines);

// The points of a data set, for comparing two: the times, then each series' values and the
// indices of its null points.
std::vector<std::vector<double>> pointsOf(const trend::TrendDataSet& data);

// What reading path once in read mode gives; the error of the load is raised.
std::vector<std::vector<double>> readOnce(const std::string& path, int decimationSeconds = 0);

// A data set and a loader, loading single files; a load's error is raised.
struct LoaderHarness {
    trend::TrendDataSet data;
    trend::TrendFileReader reader{data};
    int decimation = 0;  // seconds

    trend::LoadResult load(trend::LoadMode mode, const std::string& folder,
                           const std::string& name);
    // The same, with the error left in the result.
    trend::LoadResult loadKeepingError(trend::LoadMode mode, const std::string& folder,
                                       const std::string& name);
    trend::LoadResult read(const std::string& name) {
        return load(trend::LoadMode::Read, fixtureFolder(), name);
    }
    trend::LoadResult add(const std::string& name) {
        return load(trend::LoadMode::Add, fixtureFolder(), name);
    }
};

// Hooks that walk a list of files; consecutive when asked.
class ListHooks : public trend::TrendRunHooks {
public:
    ListHooks(std::vector<std::string> paths, bool consecutive)
        : paths_(std::move(paths)), consecutive_(consecutive) {}
    std::optional<std::string> selectedFilePath() override {
        if (next_ < paths_.size()) {
            return paths_[next_];
        }
        return std::nullopt;
    }
    bool advanceToNextFile() override { return ++next_ < paths_.size(); }
    bool continueRun(const trend::RunProgress&) override { return consecutive_; }

private:
    std::vector<std::string> paths_;
    bool consecutive_;
    size_t next_ = 0;
};

}  // namespace trendtest
