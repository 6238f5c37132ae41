#pragma once
// The mouse cursor of a window and its capture: the price list window shows the information
// cursor over a part number that has a help panel and keeps the mouse while it does.

namespace zemo {

enum class CursorShape { Arrow, Info };

class CursorHost {
  public:
    virtual ~CursorHost() = default;
    virtual void SetCursor(CursorShape shape) = 0;
    // Mouse moves outside the window keep arriving at it until ReleaseCapture.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
};

}  // namespace zemo
