#include "windows/placement.h"

#include <algorithm>

namespace zemo {

Rect FitInside(const Rect& place, const Rect& area) {
    const int32_t areaWidth = std::max<int32_t>(area.Width(), 0);
    const int32_t areaHeight = std::max<int32_t>(area.Height(), 0);
    const int32_t width = std::clamp<int32_t>(place.Width(), 0, areaWidth);
    const int32_t height = std::clamp<int32_t>(place.Height(), 0, areaHeight);
    const int32_t left = std::clamp<int32_t>(place.left, area.left, area.left + areaWidth - width);
    const int32_t top = std::clamp<int32_t>(place.top, area.top, area.top + areaHeight - height);
    return Rect{left, top, left + width, top + height};
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

Rect ClearOf(const Rect& place, const Rect& grid, const Rect& area, int32_t stepX, int32_t stepY) {
    const Rect fitted = FitInside(place, area);
    if (!Covers(fitted, grid))
        return fitted;
    Rect down = place;
    down.top = grid.top + stepY;
    down.bottom = down.top + place.Height();
    if (const Rect r = FitInside(down, area); !Covers(r, grid))
        return r;
    Rect right = place;
    right.left = grid.left + stepX;
    right.right = right.left + place.Width();
    if (const Rect r = FitInside(right, area); !Covers(r, grid))
        return r;
    return fitted;
}

}  // namespace zemo
