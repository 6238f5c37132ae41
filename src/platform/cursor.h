#pragma once
// The mouse cursor of the price list window and its capture, as context help sets them: the
// information cursor over a part number that has a help panel, and the mouse kept while it
// shows. WindowCursor gives a window's host this shape.

#include "platform/window.h"

namespace zemo {

class CursorHost {
  public:
    virtual ~CursorHost() = default;
    virtual void SetCursor(CursorShape shape) = 0;
    // Mouse moves outside the window keep arriving at it until ReleaseCapture.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
};

class WindowCursor : public CursorHost {
  public:
    explicit WindowCursor(WindowHost& host) : host_(host) {}
    void SetCursor(CursorShape shape) override { host_.SetCursor(shape); }
    void SetCapture() override { host_.CaptureMouse(true); }
    void ReleaseCapture() override { host_.CaptureMouse(false); }

  private:
    WindowHost& host_;
};

}  // namespace zemo
