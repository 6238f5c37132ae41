// What a change of the price list window paints again (RepaintBetween), on pictures built by
// hand: ten rows of 10 pixels from y = 20 in a window 200 wide, its rows' cells 180 wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/listpicture.h"

namespace zemo {
namespace {

constexpr int32_t kLw = 10;
constexpr int32_t kTop = 20;

// Rows named by one letter each ("abc.": rows a, b, c and one past the last line).
ListPicture Picture(const std::string& rows) {
    ListPicture p;
    p.layout.rcClient = Rect{0, 0, 200, 140};
    p.layout.rcData = Rect{0, kTop, 180, kTop + kLw * static_cast<int32_t>(rows.size())};
    p.layout.VisLines = static_cast<int16_t>(rows.size());
    p.lineWidth = kLw;
    for (const char c : rows) {
        ShownRow r;
        r.drawn = c != '.';
        if (r.drawn)
            r.texts[0] = std::string(1, c);
        p.rows.push_back(r);
    }
    return p;
}

Rect Rows(int from, int to) {
    return Rect{0, kTop + from * kLw, 200, kTop + to * kLw};
}

TEST(RepaintBetween, PaintsTheChangedRowsAndMovesRowsThatMovedTogether) {
    // Right of the rows' cells (under the vertical bar), painted whenever rows move.
    const Rect right{180, 0, 200, 0};
    struct Case {
        const char* what;
        std::string shown, next;
        int32_t dy;  // 0: nothing moved
        Rect band;
        std::vector<Rect> rects;
    };
    const auto strip = [&](int from, int to) {
        return Rect{right.left, kTop + from * kLw, right.right, kTop + to * kLw};
    };
    const Case cases[] = {
        {"nothing changed", "abcdefghij", "abcdefghij", 0, {}, {}},
        {"one row", "abcdefghij", "abcdXfghij", 0, {}, {Rows(4, 5)}},
        {"two rows apart, each alone", "abcdefghij", "aXcdefghYj", 0, {}, {Rows(1, 2), Rows(8, 9)}},
        {"a line down: the rows move up, the last is painted",
         "abcdefghij",
         "bcdefghijk",
         -kLw,
         Rect{0, kTop, 180, kTop + 10 * kLw},
         {strip(0, 10), Rows(9, 10)}},
        {"three lines deleted below the head",
         "abcdefghij",
         "abcghijkl.",
         -3 * kLw,
         Rect{0, kTop + 3 * kLw, 180, kTop + 10 * kLw},
         {strip(3, 10), Rows(7, 10)}},
        {"two lines added at the end, the total kept last",
         "abcdefghiT",
         "cdefghiXYT",
         -2 * kLw,
         Rect{0, kTop, 180, kTop + 9 * kLw},
         {strip(0, 9), Rows(7, 9)}},
        {"a page up: nothing kept", "abcdefghij", "0123456789", 0, {}, {Rows(0, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListRepaint r = RepaintBetween(Picture(c.shown), Picture(c.next));
        EXPECT_FALSE(r.whole);
        EXPECT_EQ(r.dy, c.dy);
        if (c.dy != 0) {
            EXPECT_EQ(r.band, c.band);
        }
        EXPECT_EQ(r.rects, c.rects);
    }
}

TEST(RepaintBetween, ANewLayoutHeadingOrFontPaintsTheWholeWindow) {
    const ListPicture shown = Picture("abcdefghij");
    ListPicture wider = shown;
    wider.layout.Col[1].Right += 8;
    ListPicture heading = shown;
    heading.headings[2] = "Price";
    ListPicture font = shown;
    font.font = 7;
    for (const ListPicture* next : {&wider, &heading, &font})
        EXPECT_TRUE(RepaintBetween(shown, *next).whole);
}

TEST(RepaintBetween, TheFocusFramePaintsItsOldAndNewEdges) {
    ListPicture shown = Picture("abcdefghij");
    shown.frame = Rect{0, kTop + 2 * kLw, 180, kTop + 4 * kLw};
    ListPicture next = shown;
    next.frame = Rect{0, kTop + 5 * kLw, 180, kTop + 6 * kLw};
    const ListRepaint r = RepaintBetween(shown, next);
    const std::vector<Rect> edges = {
        {0, 40, 180, 42}, {0, 58, 180, 60}, {0, 40, 2, 60}, {178, 40, 180, 60},  // the old frame
        {0, 70, 180, 72}, {0, 78, 180, 80}, {0, 70, 2, 80}, {178, 70, 180, 80},  // the new one
    };
    EXPECT_FALSE(r.whole);
    EXPECT_EQ(r.rects, edges);
}

}  // namespace
}  // namespace zemo
