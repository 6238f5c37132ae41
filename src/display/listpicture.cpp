/*
 * Turns the settled list into plain values that can be compared, and works out the smallest
 * repaint between two of them. PictureOf collects the layout, the headings, the rows from
 * ShownRowOf and the frame from FocusFrameOf. RepaintBetween narrows the change to a range of
 * rows, looks for a shift that lets their pixels be moved, and lists the rectangles to paint after
 * that move. The top row is not compared: a scroll is recognised by the rows' contents alone.
 */
#include "display/listpicture.h"

#include <algorithm>

#include "display/pricelist.h"

namespace zemo {

namespace {

// The four two-pixel edges of a focus frame.
std::array<Rect, 4> FrameEdges(const Rect& f) {
    // The edges overlap at the corners, which does no harm as they only mark areas to repaint.
    return {Rect{f.left, f.top, f.right, f.top + 2}, Rect{f.left, f.bottom - 2, f.right, f.bottom},
            Rect{f.left, f.top, f.left + 2, f.bottom}, Rect{f.right - 2, f.top, f.right, f.bottom}};
}

// Rectangles that do not meet give a width or height of zero or less, which AddRect drops.
Rect Intersection(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

void AddRect(std::vector<Rect>& rects, const Rect& r) {
    if (r.Width() > 0 && r.Height() > 0)
        rects.push_back(r);
}

// Rows [from, to) as one rectangle.
Rect Rows(const ListPicture& p, int from, int to) {
    // `to` must be greater than `from`, as the last row taken is to - 1.
    Rect r = RowRect(p.layout, p.lineWidth, from);
    r.bottom = RowRect(p.layout, p.lineWidth, to - 1).bottom;
    return r;
}

}  // namespace

Rect RowRect(const PlWin& layout, int32_t lineWidth, int i) {
    const int32_t top = layout.rcData.top + i * lineWidth;
    return Rect{layout.rcClient.left, top, layout.rcClient.right, top + lineWidth};
}

ShownRow ShownRowOf(const PriceList& list, int i, bool focused) {
    const PlWin& win = list.layout();
    const WorkConfig& cfg = list.cfg();
    const int row = list.TopLine() + i;
    ShownRow shown;
    // Left with drawn false, so PaintPriceList stops here, while the picture still gets an entry
    // for the row.
    if (row >= kMaxLines)
        return shown;
    shown.drawn = true;
    LineColour colour = row >= 0 ? cfg.areas().lLine()[static_cast<size_t>(row)] : kUnmarked;
    // Only the exact marked colours are replaced; a line with other colours looks the same with
    // and without the focus.
    if (!focused && colour == kMarked)
        colour = kMarkedElsewhere;
    shown.colour = colour;
    for (int c = 0; c < kListColumns; ++c) {
        if (!ColumnVisible(win, c))
            continue;
        const ColLayout& col = win.Col[static_cast<size_t>(c)];
        ListCell cell = list.Cell(row, c);
        std::string& text = shown.texts[static_cast<size_t>(c)];
        if (c < 2) {
            // The characters scrolled out at the left are not drawn.
            if (static_cast<size_t>(col.Hidden) < cell.text.size())
                text = cell.text.substr(static_cast<size_t>(col.Hidden));
        } else {
            text = std::move(cell.text);
            // Amounts end at the right edge, so the width is taken back from there and must leave
            // the gap at the left free. With Left 100, Right 160 and Gap 4, a width of 56 fits and
            // 57 turns "1,234.50" into eight stars, so that no cut-off amount can be misread.
            if (col.Right - cell.width < col.Left + win.Gap)
                text.assign(text.size(), '*');
        }
        // A visible cell always has a character to draw; only hidden columns keep an empty text.
        if (text.empty())
            text = " ";
    }
    return shown;
}

std::optional<Rect> FocusFrameOf(const PriceList& list, bool focused) {
    if (!focused)
        return std::nullopt;
    const PlWin& win = list.layout();
    const WorkConfig& cfg = list.cfg();
    const int32_t lw = list.metrics().LineWidth;
    const int curline = cfg.areas().curline;
    int first = -1;
    int last = -1;
    for (int i = 0; i < win.VisLines; ++i) {
        const int row = list.TopLine() + i;
        // Only real lines count, not the blank row or the total row. One frame spans the first to
        // the last marked row on view, with any unmarked rows between them.
        if (row >= 0 && row < curline && row < kMaxLines && cfg.IsMarked(row)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    Rect frame = win.rcData;
    if (first >= 0) {
        frame.top = win.rcData.top + first * lw;
        // With rcData.top 20, lw 16 and rows 2 and 3 marked, the frame runs from 52 to 84.
        frame.bottom = win.rcData.top + (last + 1) * lw;
    } else {
        frame.bottom = std::min(frame.bottom, frame.top + win.VisLines * lw);
    }
    // Two opposite edges of two pixels each need at least four.
    if (frame.Width() < 4 || frame.Height() < 4)
        return std::nullopt;
    return frame;
}

ListPicture PictureOf(const PriceList& list, bool focused) {
    ListPicture p;
    p.layout = list.layout();
    for (int c = 0; c < kListColumns; ++c)
        p.headings[static_cast<size_t>(c)] = std::string(list.ColumnHeading(c));
    p.font = list.settings().hLineFont();
    p.lineWidth = list.metrics().LineWidth;
    p.top = list.TopLine();
    p.rows.reserve(static_cast<size_t>(std::max<int>(p.layout.VisLines, 0)));
    for (int i = 0; i < p.layout.VisLines; ++i) p.rows.push_back(ShownRowOf(list, i, focused));
    p.frame = FocusFrameOf(list, focused);
    return p;
}

ListRepaint RepaintBetween(const ListPicture& shown, const ListPicture& next) {
    ListRepaint r;
    // Rows can be compared one by one, and their pixels reused, only when both pictures have the
    // same geometry, font and number of rows.
    if (shown.layout != next.layout || shown.headings != next.headings || shown.font != next.font ||
        shown.lineWidth != next.lineWidth || shown.rows.size() != next.rows.size() ||
        next.lineWidth <= 0) {
        r.whole = true;
        return r;
    }
    const std::vector<ShownRow>& o = shown.rows;
    const std::vector<ShownRow>& n = next.rows;
    const int count = static_cast<int>(n.size());
    // The rows that changed lie between an unchanged head and an unchanged tail.
    int from = 0;
    while (from < count && n[static_cast<size_t>(from)] == o[static_cast<size_t>(from)]) ++from;
    int to = count;
    while (to > from && n[static_cast<size_t>(to - 1)] == o[static_cast<size_t>(to - 1)]) --to;
    // Among them, the shift that keeps the most rows: row i shows what row i + shift showed.
    const auto kept = [&](int i, int shift) {
        const int source = i + shift;
        // A source outside the changed range does not count, since only pixels inside the band are
        // moved.
        return source >= from && source < to &&
               n[static_cast<size_t>(i)] == o[static_cast<size_t>(source)];
    };
    int best = 0;
    int bestKept = 0;
    // With rows A B C D E becoming B C D E F, shift 1 keeps four rows, so best is 1 and only the
    // last row is painted. If nothing changed, from equals to and the loop does not run.
    for (int shift = -(to - from - 1); shift <= to - from - 1; ++shift) {
        int k = 0;
        for (int i = from; i < to; ++i) k += kept(i, shift) ? 1 : 0;
        // On a tie shift 0 wins, because rows that stay in place need no move.
        if (k > bestKept || (k == bestKept && shift == 0)) {
            best = shift;
            bestKept = k;
        }
    }
    if (best != 0 && bestKept > 0) {
        const PlWin& win = next.layout;
        r.band = Rows(next, from, to);
        r.band.right = win.rcData.right;
        // A positive shift means the contents come from further down, so the pixels move up: shift
        // 1 with 16-pixel rows gives -16.
        r.dy = -best * next.lineWidth;
        // Right of the rows' cells (under the vertical scroll bar) nothing is moved.
        AddRect(r.rects, Rect{win.rcData.right, r.band.top, win.rcClient.right, r.band.bottom});
    } else {
        best = 0;
    }
    // The rows that show something else than was moved there (or stayed), in runs.
    for (int i = from; i < to;) {
        if (kept(i, best)) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < to && !kept(j, best)) ++j;
        r.rects.push_back(Rows(next, i, j));
        i = j;
    }
    // The focus frame: where it was, where a move took its pixels, and where it is now.
    if (shown.frame && (r.dy != 0 || shown.frame != next.frame)) {
        // The old edges are repainted where they stood, and also where the move carried their
        // pixels, as far as that lies in the band.
        for (const Rect& e : FrameEdges(*shown.frame)) {
            AddRect(r.rects, e);
            if (r.dy != 0)
                AddRect(r.rects,
                        Intersection(Rect{e.left, e.top + r.dy, e.right, e.bottom + r.dy}, r.band));
        }
    }
    // An unchanged frame needs nothing here: after a move its edges were already added above as
    // the old ones.
    if (next.frame && shown.frame != next.frame)
        for (const Rect& e : FrameEdges(*next.frame)) AddRect(r.rects, e);
    return r;
}

}  // namespace zemo
