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
    trend::TrendFileReader reader{state.data};
    std::string edit2 = "0";

    trend::LoadResult run(const trend::LoadRequest& request, trend::TrendRunHooks& hooks) {
        return trend::LoadAndShow(state, reader, request, hooks,
                                  trend::RegionalSettings::cLocale());
    }
    trend::LoadResult click(int tag, const std::string& folder, const std::string& name) {
        trend::SingleFileHooks hooks(trend::JoinPath(folder, name));
        return run({edit2, "100000", tag == 1 ? trend::LoadMode::Add : trend::LoadMode::Read},
                   hooks);
    }
    trend::LoadResult read(const std::string& name) { return click(0, fixtureFolder(), name); }
    trend::LoadResult add(const std::string& name) { return click(1, fixtureFolder(), name); }
};

}  // namespace trendtest
