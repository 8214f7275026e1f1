/*
 * Holds a view state and a TrendFileReader over its data set. It loads named fixture files through
 * LoadAndShow in Read or Add mode, with SingleFileHooks, the harness' decimationSeconds, the
 * default row limit and the C locale.
 */
#pragma once

#include <string>

#include "LoadIntoView.h"
#include "PlatformPath.h"
#include "TrendFileFixtures.h"
#include "TrendViewState.h"

namespace trendtest {

// The window's view state and a loader, loading files the way "ReadFile" and "AddFile" do.
struct ReaderHarness {
    trend::TrendViewState state;
    // Declared after state, so state.data already exists when the reader binds to it.
    trend::TrendFileReader reader{state.data};
    int decimationSeconds = 0;

    trend::LoadResult run(const trend::LoadRequest& request, trend::TrendRunHooks& hooks) {
        return trend::LoadAndShow(state, reader, request, hooks,
                                  trend::RegionalSettings::cLocale());
    }
    trend::LoadResult load(trend::LoadMode mode, const std::string& folder,
                           const std::string& name) {
        trend::SingleFileHooks hooks(trend::JoinPath(folder, name));
        return run({decimationSeconds, trend::kDefaultRowLimit, mode}, hooks);
    }
    trend::LoadResult read(const std::string& name) {
        return load(trend::LoadMode::Read, fixtureFolder(), name);
    }
    trend::LoadResult add(const std::string& name) {
        return load(trend::LoadMode::Add, fixtureFolder(), name);
    }
};

}  // namespace trendtest
