#pragma once
// The start-up window (STARTWNDPROC): shown while the data files load, with the program's
// title and a caption line; it goes by itself once start-up has finished, well or badly.
//
//     StartWndProc proc(status);
//     windows.CreateWindow({WindowKind::Startup, "", Rect{50, 50, 250, 200}}, proc);

#include "common/loadstatus.h"
#include "display/fields.h"
#include "platform/window.h"

namespace zemo {

// The start-up window's title and the caption line drawn in it (15 characters).
inline constexpr char kStartupTitle[] = "ZEMO for Windows v2.00W";
inline constexpr char kStartupCaption[] = "Loading data...";
// The timer that looks whether start-up has finished.
inline constexpr int kStartupTimer = 1;
inline constexpr int kStartupTimerMs = 500;

class StartWndProc : public WindowProc {
  public:
    StartWndProc(const LoadStatus& status, const FontMetrics& metrics)
        : status_(status), metrics_(metrics) {}

    void OnCreate(WindowHost& w) override;
    void OnPaint(const WindowHost& w, Surface& surface, const Rect& dirty) const override;
    void OnTimer(WindowHost& w, int id) override;
    void OnClose(WindowHost& w) override { w.Destroy(); }

    // start1FCB: the caption line in character cells, blue.
    static FCB CaptionField();

  private:
    const LoadStatus& status_;
    const FontMetrics& metrics_;
};

}  // namespace zemo
