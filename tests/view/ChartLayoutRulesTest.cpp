/*
 * Checks the chart's layout rules with fixed inputs and worked expected numbers. Legend entries
 * are packed into rows, and the test checks how many rows stay visible beside the plot. The cursor
 * readout box is sized against the plot. Series colours are measured and darkened against a white
 * background. A picture file's extension selects its kind, and a folder is remembered for the next
 * save.
 */
#include <gtest/gtest.h>

#include "ChartPictureFile.h"
#include "LegendPacking.h"
#include "ReadoutBoxFit.h"
#include "SeriesColorContrast.h"

using namespace trend;

namespace {

// The third argument of PackLegend is the gap after each entry, here 10. In "short ones share a
// row" the x positions are 0, 0 + 40 + 10 = 50 and 50 + 60 + 10 = 120. In "a long one moves" 110 +
// 150 + 10 + 60 = 330 exceeds 300, so the third entry starts row 1. "exactly the room" fits
// because 145 + 10 + 145 = 300. An entry wider than the room still takes a row of its own, and no
// widths give zero rows.
TEST(LegendPacking, EntriesTakeTheWidthOfTheirTextRowAfterRow) {
    struct Case {
        const char* name;
        std::vector<int> widths;
        int room;
        std::vector<std::pair<int, int>> places;  // row, x
        int rows;
    };
    const Case cases[] = {
        {"none", {}, 300, {}, 0},
        {"short ones share a row", {40, 60, 50}, 300, {{0, 0}, {0, 50}, {0, 120}}, 1},
        {"a long one moves to the next row", {100, 150, 60}, 300, {{0, 0}, {0, 110}, {1, 0}}, 2},
        {"exactly the room", {145, 145}, 300, {{0, 0}, {0, 155}}, 1},
        {"wider than the room: a row of its own", {50, 400, 50}, 300, {{0, 0}, {1, 0}, {2, 0}}, 3},
    };
    for (const Case& c : cases) {
        const LegendPacking packing = PackLegend(c.widths, c.room, 10);
        ASSERT_EQ(packing.places.size(), c.places.size()) << c.name;
        for (size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(packing.places[i].row, c.places[i].first) << c.name << " " << i;
            EXPECT_EQ(packing.places[i].x, c.places[i].second) << c.name << " " << i;
        }
        EXPECT_EQ(packing.rows, c.rows) << c.name;
    }
}

TEST(LegendPacking, ThirtyColumnsLeaveThePlotItsShareAndScroll) {
    // Thirty titles of different length at the design size: the chart 473 pixels high, 400 of
    // them the plot's without a legend.
    std::vector<int> widths;
    for (int i = 0; i < 30; ++i) {
        // Widths run from 100 to 189, so with a gap of 8 only a few fit in 480 and thirty of them
        // need more than ten rows.
        widths.push_back(100 + (i * 37) % 90);
    }
    const LegendPacking packing = PackLegend(widths, 480, 8);
    EXPECT_GT(packing.rows, 10);
    // The least plot height is 473 times kLeastPlotShare, rounded to the nearest pixel by adding
    // 0.5 before truncating.
    const int least = static_cast<int>(473 * kLeastPlotShare + 0.5);
    // LegendRowsShown takes the rows, the row height 16, the room of 400 and the least plot
    // height. A long legend is cut to as many whole rows as leave the plot its least height. A
    // short legend shows all its rows, a tight room still shows one, and an empty legend shows
    // none.
    const int shown = LegendRowsShown(packing.rows, 16, 400, least);
    EXPECT_EQ(shown, (400 - least) / 16);
    EXPECT_GE(400 - shown * 16, least);
    EXPECT_EQ(LegendRowsShown(3, 16, 400, least), 3) << "a short legend shows all its rows";
    EXPECT_EQ(LegendRowsShown(3, 16, 100, least), 1) << "one row at least";
    EXPECT_EQ(LegendRowsShown(0, 16, 400, least), 0);
}

// The expected sizes trace the content numbers. "fits" is 200 wide and 60 + 16 = 76 high. The tall
// content is 260 + 12 = 272 wide and is capped at 200, half the plot's 400 rows, so it scrolls.
// The wide content is capped at the plot's 500, so it scrolls at 76 high. Folded, only the 80 by
// 16 header is left.
TEST(ReadoutBoxFit, NeverCoversMoreThanHalfThePlotAndFolds) {
    const ReadoutBoxContent small{80, 16, 200, 60, 12};
    const ReadoutBoxContent tall{80, 16, 260, 30 * 14, 12};
    const ReadoutBoxContent wide{80, 16, 900, 60, 12};
    struct Case {
        const char* name;
        ReadoutBoxContent content;
        bool folded;
        int width, height;
        bool scrolls;
    };
    const Case cases[] = {
        {"fits", small, false, 200, 76, false},
        {"thirty series scroll in half the plot", tall, false, 272, 200, true},
        {"wider than the plot", wide, false, 500, 76, true},
        {"folded: the header alone", tall, true, 80, 16, false},
    };
    for (const Case& c : cases) {
        const ReadoutBoxSize size = FitReadoutBox(c.content, 500, 400, c.folded);
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
        EXPECT_EQ(size.scrolls, c.scrolls) << c.name;
        // Whatever the case, the box covers no more than half the plot's area: 500 * 400 / 2 =
        // 100000 pixels.
        EXPECT_LE(size.width * size.height, 500 * 400 / 2) << c.name;
    }
}

// TColor holds red in its low byte and blue in its high byte, as the decoding in the next test
// shows, so 0x0000FF is red. White against white gives the ratio 1 and black gives 21. Each result
// must lie within 0.002 of the listed ratio.
TEST(SeriesColorContrast, TheWcagRatioAgainstWhite) {
    const std::pair<TColor, double> cases[] = {
        {0xFFFFFF, 1.0},   {0x000000, 21.0}, {0x0000FF, 3.998},  // red
        {0x00FF00, 1.372},                                       // lime
        {0x008CFF, 2.332},                                       // dark orange
        {0x808080, 3.949},
    };
    for (auto [color, ratio] : cases) {
        EXPECT_NEAR(ContrastOnWhite(color), ratio, 0.002) << std::hex << color;
    }
}

// Every palette colour, plus two extra colours, is passed through ShownSeriesColor. The shown
// colour must always reach kLeastSeriesContrast. A colour that already reaches it must come back
// unchanged. A darkened colour must keep its hue and be darkened no more than needed. Exactly
// eight colours must change.
TEST(SeriesColorContrast, OnlyPaleColoursAreDarkenedAndKeepTheirHue) {
    std::vector<TColor> colors = DefaultSeriesPalette();
    colors.push_back(clDarkOrange);  // what yellow series are drawn in
    colors.push_back(clDarkSlateGray);
    int changed = 0;
    for (const TColor color : colors) {
        const TColor shown = ShownSeriesColor(color);
        EXPECT_GE(ContrastOnWhite(shown), kLeastSeriesContrast) << std::hex << color;
        if (ContrastOnWhite(color) >= kLeastSeriesContrast) {
            EXPECT_EQ(shown, color) << std::hex << color;
            continue;
        }
        ++changed;
        // The same hue: every component scaled by one factor, and no darker than it must be.
        const int r = color & 0xFF, g = color >> 8 & 0xFF, b = color >> 16 & 0xFF;
        const int sr = shown & 0xFF, sg = shown >> 8 & 0xFF, sb = shown >> 16 & 0xFF;
        const int top = std::max({r, g, b});
        // The scale factor is taken from the brightest component. Every component of the shown
        // colour must equal the original times this factor, within one step of rounding.
        const double factor = std::max({sr, sg, sb}) / double(top);
        for (auto [was, now] : {std::pair{r, sr}, {g, sg}, {b, sb}}) {
            EXPECT_NEAR(now, was * factor, 1.0) << std::hex << color;
        }
        // This brightens each shown component by 2, capped at 255. If the result still cleared the
        // threshold by 0.05, the colour would have been darkened more than it must be.
        const TColor lighter = static_cast<TColor>(
            (std::min(255, sr + 2)) | (std::min(255, sg + 2)) << 8 | (std::min(255, sb + 2)) << 16);
        EXPECT_LT(ContrastOnWhite(lighter), kLeastSeriesContrast + 0.05) << std::hex << color;
    }
    EXPECT_EQ(changed, 8) << "white, yellow and its orange, lime, silver, aqua, two light shades";
}

// The extension is matched case-insensitively, as ".PDF" shows, and only in the last path segment.
// "/tmp.png/chart" has a dot only in a folder name, and "/tmp/png" has no dot, so neither has a
// kind. The folder memory returns the given default until a save, then the folder of the last
// saved file; a file at the root gives "/".
TEST(ChartPictureFile, TheExtensionChoosesTheKind) {
    const std::pair<const char*, std::optional<PictureKind>> cases[] = {
        {"/tmp/chart.png", PictureKind::Png}, {"/tmp/Chart.PDF", PictureKind::Pdf},
        {"a.b/chart.svg", PictureKind::Svg},  {"/tmp/chart.jpg", std::nullopt},
        {"/tmp/chart", std::nullopt},         {"/tmp/png", std::nullopt},
        {"/tmp.png/chart", std::nullopt},
    };
    for (auto [path, kind] : cases) {
        EXPECT_EQ(PictureKindOf(path), kind) << path;
    }
    EXPECT_EQ(UnknownPictureKindText("/tmp/chart.jpg"),
              "/tmp/chart.jpg: the name must end in .png, .pdf or .svg");
    PictureFolderMemory memory;
    EXPECT_EQ(memory.folderFor("/home/u"), "/home/u");
    memory.saved("/data/pictures/day.png");
    EXPECT_EQ(memory.folderFor("/home/u"), "/data/pictures");
    memory.saved("/top.svg");
    EXPECT_EQ(memory.folderFor("/home/u"), "/");
}

}  // namespace
