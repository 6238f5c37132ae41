/*
 * Computes window places by plain rectangle arithmetic, without state. ClearOf passes each
 * candidate through FitInside before CoveredShare judges it, since fitting can push a window back
 * over the table it was meant to clear.
 */
#include "windows/placement.h"

#include <algorithm>

namespace zemo {

Rect FitInside(const Rect& place, const Rect& area) {
    const int32_t areaWidth = std::max<int32_t>(area.Width(), 0);
    const int32_t areaHeight = std::max<int32_t>(area.Height(), 0);
    const int32_t width = std::clamp<int32_t>(place.Width(), 0, areaWidth);
    const int32_t height = std::clamp<int32_t>(place.Height(), 0, areaHeight);
    // The size is limited first, so the upper bound is never below the lower one, as std::clamp
    // requires. With an area from 0 to 100, a place from 80 to 120 moves to 60 to 100.
    const int32_t left = std::clamp<int32_t>(place.left, area.left, area.left + areaWidth - width);
    const int32_t top = std::clamp<int32_t>(place.top, area.top, area.top + areaHeight - height);
    return Rect{left, top, left + width, top + height};
}

double CoveredShare(const Rect& outer, const Rect& inner) {
    const int64_t area = int64_t{std::max(inner.Width(), 0)} * std::max(inner.Height(), 0);
    if (area == 0)
        return 0.0;
    // Rectangles that lie apart give a negative overlap; without the 0, two negatives would
    // multiply to a positive share.
    const int64_t w =
        std::max(0, std::min(outer.right, inner.right) - std::max(outer.left, inner.left));
    const int64_t h =
        std::max(0, std::min(outer.bottom, inner.bottom) - std::max(outer.top, inner.top));
    return static_cast<double>(w * h) / static_cast<double>(area);
}

Rect ClearOf(const Rect& place, const Rect& grid, const Rect& other, const Rect& area) {
    // Exactly half covered still counts as readable.
    auto readable = [&grid](const Rect& r) { return CoveredShare(r, grid) <= 0.5; };
    const Rect fitted = FitInside(place, area);
    if (readable(fitted))
        return fitted;
    Rect beside = place;
    beside.left = other.right;
    beside.right = beside.left + place.Width();
    if (const Rect r = FitInside(beside, area); readable(r))
        return r;
    Rect below = place;
    below.top = grid.bottom;
    below.bottom = below.top + place.Height();
    if (const Rect r = FitInside(below, area); readable(r))
        return r;
    return fitted;
}

}  // namespace zemo
