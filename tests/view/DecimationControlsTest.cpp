/*
 * Checks the two entry boxes of the top bar. In the decimation box, the text, the checked preset
 * and the arrow step stay linked. Typing a preset's value checks that preset, and choosing a
 * preset writes its value and sets the step. The arrows add or take off that step within a range.
 * The row limit box turns its text into a row count, falling back to a default.
 */
#include <gtest/gtest.h>

#include "DecimationControls.h"
#include "RowLimitEntry.h"
#include "TrendFileReader.h"

using namespace trend;

namespace {

TEST(DecimationControls, PresetSetsStepAndValue) {
    DecimationControls c;
    c.choosePreset(1200);
    EXPECT_EQ(c.text(), "1200");
    EXPECT_EQ(c.Increment(), 1200);
    // 1200 is the preset at index 4; the next test shows that 60 is at index 2 and 0 at index 0.
    EXPECT_EQ(c.CheckedIndex(), 4);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        c.arrowClick(true);
        seen.push_back(c.text());
    }
    // Steps of 1200 from 1200 give 2400 and then 3600, after which the up arrow holds 3600 as its
    // top.
    EXPECT_EQ(seen, (std::vector<std::string>{"2400", "3600", "3600", "3600"}));
    c.choosePreset(0);
    EXPECT_EQ(c.Increment(), 1) << "the step of the 0 preset is 1";
    EXPECT_EQ(c.text(), "0");
}

TEST(DecimationControls, TypedTextSelectsTheMatchingPreset) {
    DecimationControls c;
    c.setText("60");
    EXPECT_EQ(c.CheckedIndex(), 2);
    EXPECT_EQ(c.Increment(), 60);
    c.setText("30");
    EXPECT_EQ(c.CheckedIndex(), -1);
    EXPECT_EQ(c.Increment(), 60) << "the last preset's step stays";
    // With no preset checked the step is still 60, so 30 + 60 gives 90; two steps down give 30 and
    // then 0 rather than -30.
    c.arrowClick(true);
    EXPECT_EQ(c.text(), "90");
    c.arrowClick(false);
    c.arrowClick(false);
    EXPECT_EQ(c.text(), "0");
    EXPECT_EQ(c.CheckedIndex(), 0) << "reaching 0 selects its preset";
    EXPECT_EQ(c.Increment(), 1);
}

TEST(DecimationControls, TextThatIsNoWholeNumberCountsAsZero) {
    DecimationControls c;
    c.choosePreset(600);
    // An empty text counts as 0, so the 0 preset gets clicked even though 600 was checked.
    c.setText("");
    EXPECT_EQ(c.CheckedIndex(), 0);
    EXPECT_EQ(c.text(), "0") << "the click on 0 writes its value";
    c.setText("abc");
    EXPECT_EQ(c.text(), "abc") << "0 was selected already: nothing is clicked";
}

TEST(DecimationControls, TypedValuesAboveTheMaximumStayButArrowsHoldTheRange) {
    DecimationControls c;
    c.setText("5000");
    EXPECT_EQ(c.text(), "5000");
    // 5000 lies above the arrows' range, and one step down brings it back to 3599.
    c.arrowClick(false);
    EXPECT_EQ(c.text(), "3599");
    c.setText("0");
    // 0 is the bottom of the range, so a step down leaves it there.
    c.arrowClick(false);
    EXPECT_EQ(c.text(), "0");
}

// What a load and a run take from the two boxes of the top bar: parsed once, here.
TEST(DecimationControls, TextGivesTheLoadsSecondsAndTheRunsRefreshInterval) {
    struct Case {
        const char* text;
        int seconds;
        int filesBetweenRefreshes;
    };
    // A text that is no whole number, or is too big for an int such as 99999999999, gives 0
    // seconds but a refresh every file. A typed 0 gives 0 for both. A leading blank is accepted,
    // and negatives pass through unchanged.
    const Case cases[] = {
        {"60", 60, 60}, {"0", 0, 0},   {"-5", -5, -5},        {" 10", 10, 10},      {"abc", 0, 1},
        {"", 0, 1},     {"1.5", 0, 1}, {"99999999999", 0, 1}, {"5000", 5000, 5000},
    };
    for (const Case& c : cases) {
        DecimationControls entry;
        entry.choosePreset(0);  // so that a text counting as 0 stays as typed
        entry.setText(c.text);
        EXPECT_EQ(entry.seconds(), c.seconds) << c.text;
        EXPECT_EQ(entry.filesBetweenRefreshes(), c.filesBetweenRefreshes) << c.text;
    }
}

TEST(RowLimitEntry, TextThatIsNoWholeNumberGivesTheDefaultLimit) {
    // Negative and zero limits pass through as typed; only texts that are no whole number, too
    // big, or in exponent form fall back to kDefaultRowLimit.
    const std::pair<const char*, int> cases[] = {{"5", 5},
                                                 {"100000", 100000},
                                                 {"-1", -1},
                                                 {"0", 0},
                                                 {"abc", kDefaultRowLimit},
                                                 {"", kDefaultRowLimit},
                                                 {"99999999999", kDefaultRowLimit},
                                                 {"1e3", kDefaultRowLimit}};
    RowLimitEntry entry;
    EXPECT_EQ(entry.text(), "100000") << "the box starts with the default";
    for (const auto& [text, rows] : cases) {
        entry.setText(text);
        EXPECT_EQ(entry.rowLimit(), rows) << text;
    }
}

}  // namespace
