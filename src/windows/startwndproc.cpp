/*
 * Paints the loading caption and waits for start-up to end: OnCreate starts a timer, and each tick
 * reads the shared load status until the window can destroy itself.
 */
#include "windows/startwndproc.h"

#include <cstring>

namespace zemo {

FCB StartWndProc::CaptionField() {
    FCB f;
    f.Lth = static_cast<int32_t>(std::strlen(kStartupCaption));
    f.Cell = {14, 6, 44, 7};
    f.TextColor = kBlue;
    f.BackColor = kFcbMarker;
    f.Text = kStartupCaption;
    return f;
}

void StartWndProc::OnCreate(WindowHost& w) {
    w.SetTimer(kStartupTimer, kStartupTimerMs);
    w.SetCaption(kStartupTitle);
}

void StartWndProc::OnPaint(const WindowHost& w, Surface& surface, const Rect&) const {
    surface.FillRect(w.ClientRect(), kWhite);
    surface.SetBkColor(kWhite);
    DispFld(surface, CaptionField(), metrics_);
}

void StartWndProc::OnTimer(WindowHost& w, int id) {
    // Zero or a negative status keeps the window up until a later tick.
    if (id == kStartupTimer && status_.InitStatus > 0)
        w.Destroy();
}

}  // namespace zemo
