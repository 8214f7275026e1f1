#include <gtest/gtest.h>

#include "DecimationControls.h"

using namespace trend;

namespace {

TEST(DecimationControls, PresetSetsStepAndValue) {
    DecimationControls c;
    c.choosePreset(1200);
    EXPECT_EQ(c.text(), "1200");
    EXPECT_EQ(c.Increment(), 1200);
    EXPECT_EQ(c.CheckedIndex(), 4);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        c.arrowClick(true);
        seen.push_back(c.text());
    }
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
    c.arrowClick(false);
    EXPECT_EQ(c.text(), "3599");
    c.setText("0");
    c.arrowClick(false);
    EXPECT_EQ(c.text(), "0");
}

}  // namespace
