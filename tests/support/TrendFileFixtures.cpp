/*
 * Helpers for reader tests: a temporary folder removed with its contents, CR LF text, a data set
 * flattened into vectors for comparison, and loads of single files with kDefaultRowLimit. load and
 * readOnce raise a load's error, while loadKeepingError hands it back inside the result.
 */
#include "TrendFileFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlatformPath.h"

namespace trendtest {

std::string fixtureFolder() {
    return TREND_FIXTURES;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trendtest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string full = path_ + "/" + name;
    // Missing parent folders are made, so a name such as "a/b.csv" works.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full;
}

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

std::vector<std::vector<double>> pointsOf(const trend::TrendDataSet& data) {
    std::vector<std::vector<double>> points = {
        std::vector<double>(data.times().begin(), data.times().end())};
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        const trend::TrendSeries& series = data.Series(i);
        std::vector<double> values(series.Count());
        series.readValues(0, values.size(), values.data());
        points.push_back(std::move(values));
        std::vector<double> nulls;
        // The loop moves from each null found to the one after it and stops once nextNull gives an
        // index at or past Count. Indices are stored as doubles to fit the same vector type.
        for (size_t j = series.nextNull(0); j < series.Count(); j = series.nextNull(j + 1)) {
            nulls.push_back(static_cast<double>(j));
        }
        points.push_back(std::move(nulls));
    }
    return points;
}

std::vector<std::vector<double>> readOnce(const std::string& path, int decimationSeconds) {
    trend::TrendDataSet data;
    trend::TrendFileReader reader(data);
    trend::SingleFileHooks hooks(path);
    // A failed load throws here, so no points come back from a failed read.
    reader.load({decimationSeconds, trend::kDefaultRowLimit, trend::LoadMode::Read}, hooks)
        .rethrowError();
    return pointsOf(data);
}

trend::LoadResult LoaderHarness::loadKeepingError(trend::LoadMode mode, const std::string& folder,
                                                  const std::string& name) {
    trend::SingleFileHooks hooks(trend::JoinPath(folder, name));
    return reader.load({decimation, trend::kDefaultRowLimit, mode}, hooks);
}

trend::LoadResult LoaderHarness::load(trend::LoadMode mode, const std::string& folder,
                                      const std::string& name) {
    trend::SingleFileHooks hooks(trend::JoinPath(folder, name));
    trend::LoadResult result = reader.load({decimation, trend::kDefaultRowLimit, mode}, hooks);
    result.rethrowError();
    return result;
}

}  // namespace trendtest
