/*
 * Tests ComputePaneLayout's cell rectangles for 1, 4, 9 and 16 cells on an 800 x 650 page, and the
 * control panel below them. It also tests CellsForHighestChannel's thresholds and checks that the
 * panes shrink when BarStripHeight grows on narrow pages.
 */
#include "playback/PaneLayout.h"

#include "playback/ControlBarLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Cell {
    int pane;
    RECT rect;
};

// A pane must be shown exactly when it is listed in cells. Rectangles are compared only when it is
// both listed and shown, so a wrong shown flag reports once rather than five times.
void ExpectLayout(const PaneLayout& l, const std::vector<Cell>& cells, const char* what)
{
    for (int k = 0; k < kPaneCount; ++k) {
        const Cell* want = nullptr;
        // If a pane were listed twice, the last entry would win.
        for (const Cell& c : cells)
            if (c.pane == k)
                want = &c;
        EXPECT_EQ(l.shown[k], want != nullptr) << what << ", pane " << k;
        if (!want || !l.shown[k])
            continue;
        EXPECT_EQ(l.rect[k].left, want->rect.left) << what << ", pane " << k;
        EXPECT_EQ(l.rect[k].top, want->rect.top) << what << ", pane " << k;
        EXPECT_EQ(l.rect[k].right, want->rect.right) << what << ", pane " << k;
        EXPECT_EQ(l.rect[k].bottom, want->rect.bottom) << what << ", pane " << k;
    }
}

}  // namespace

// Each cell is inset by one pixel. Four cells of 400 x 300 give {1, 1, 399, 299}. Nine cells of
// 266 x 200 start their second column at 267, and sixteen cells are 200 x 150.
TEST(PaneLayout, CellsAndRectangles)
{
    // A page of 800 x 650: 600 pixels of panes above the control strip.
    struct Case {
        const char* what;
        int count, selected;
        std::vector<Cell> cells;
    } cases[] = {
        {"one pane: the selected one fills the page", 1, 5, {{5, {0, 0, 800, 600}}}},
        {"four: the first group", 4, 2,
         {{0, {1, 1, 399, 299}}, {1, {401, 1, 799, 299}}, {2, {1, 301, 399, 599}}, {3, {401, 301, 799, 599}}}},
        {"four with pane 5 selected: the second group", 4, 4,
         {{4, {1, 1, 399, 299}}, {5, {401, 1, 799, 299}}, {6, {1, 301, 399, 599}}, {7, {401, 301, 799, 599}}}},
        {"nine: eight panes, the last cell empty", 9, 7,
         {{0, {1, 1, 265, 199}},
          {1, {267, 1, 531, 199}},
          {2, {533, 1, 797, 199}},
          {3, {1, 201, 265, 399}},
          {4, {267, 201, 531, 399}},
          {5, {533, 201, 797, 399}},
          {6, {1, 401, 265, 599}},
          {7, {267, 401, 531, 599}}}},
        {"sixteen: two rows of four, two empty rows", 16, 3,
         {{0, {1, 1, 199, 149}},
          {1, {201, 1, 399, 149}},
          {2, {401, 1, 599, 149}},
          {3, {601, 1, 799, 149}},
          {4, {1, 151, 199, 299}},
          {5, {201, 151, 399, 299}},
          {6, {401, 151, 599, 299}},
          {7, {601, 151, 799, 299}}}},
    };
    for (const Case& c : cases) {
        PaneLayout l = ComputePaneLayout(c.count, c.selected, 800, 650);
        ExpectLayout(l, c.cells, c.what);
        EXPECT_EQ(l.controlPanel.left, 0) << c.what;
        EXPECT_EQ(l.controlPanel.top, 600) << c.what;
        EXPECT_EQ(l.controlPanel.right, 800) << c.what;
        EXPECT_EQ(l.controlPanel.bottom, 1050) << c.what;  // 450 high, clipped by the page
    }
}

TEST(PaneLayout, CellsForTheHighestChannel)
{
    // Pairs of highest channel and expected cells; 0 still needs one cell.
    const int want[][2] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 9}, {6, 9}, {8, 9}, {9, 16}, {16, 16}};
    for (const auto& w : want)
        EXPECT_EQ(CellsForHighestChannel(w[0]), w[1]) << w[0];
}

// Where the bar's tools take a row of their own (a narrow page) the strip
// the page shows grows by that row, and the panes give it the room.
TEST(PaneLayout, TheStripGrowsWhereTheBarsToolsTakeARowOfTheirOwn)
{
    struct Case {
        int width, strip;
    } cases[] = {
        {576, 76},  // a 1024-pixel screen
        {600, 76},
        {721, 50},  // a 1280-pixel screen
        {800, 50},
        {1200, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarStripHeight(c.width), c.strip) << c.width;
        const PaneLayout l = ComputePaneLayout(4, 0, c.width, 650);
        EXPECT_EQ(l.controlPanel.top, 650 - c.strip) << c.width;
        // ch is one row's height in a two-by-two layout. At width 576 with a 76-pixel strip, ch is
        // 287.
        const int ch = (650 - c.strip) / 2;
        // Pane 2 sits in the second row: its bottom is ch, plus the 1-pixel inset, plus ch less 2.
        // That is 599 at a 50-pixel strip and 573 at 76.
        EXPECT_EQ(l.rect[2].bottom, 1 + ch + ch - 2) << c.width;
        EXPECT_LE(l.rect[3].bottom, l.controlPanel.top) << c.width;
    }
}
