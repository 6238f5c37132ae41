#pragma once
// The information area of the main window: one line under the buttons that shows the price
// list date, the total and the number of systems, or a waiting message of the message line in
// red. The first character of msg1 is the area's state: a blank (nothing waiting, draw the
// items over what is there), "1" (erase and draw the items anew), anything else (a message is
// waiting). Also keeps dSlots, the free-slot count as text, up to date.
//
// A message once shown stays visible until the next command or the next message: the paints
// of the main and price list windows draw it again (RefreshAfterPaint) instead of erasing it;
// the next update after a command (DispDynam with no new message) erases it.
//
//     InfoArea info(cfg, texts, startup, pricing, list, metrics, settings, mainWindow);
//     info.MessageShown = [&](std::string_view text) { events.Line("message: ", text); };
//     texts.ZEMOGetMessage(5);
//     info.DispDynam();           // shows message 5 once; msg1 becomes "1" and blanks
//     info.RefreshAfterPaint();   // a repaint draws message 5 again
//     info.DispDynam();           // after the next command: the date, total and systems

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display/fields.h"
#include "display/pricelist.h"
#include "engine/infoline.h"
#include "engine/workcfg.h"
#include "platform/surface.h"
#include "pricing/settings.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kInfoItems = 6;
inline constexpr int kTotSysChars = 6;

struct InfoItem {
    int16_t Units = 0;  // width in CharWidth (labels) or DigitW (values)
    Colour BackColor = kWhite;
    Colour TextColor = kBlack;
    std::string_view Text;
};

class InfoArea : public InfoLine {
  public:
    InfoArea(WorkConfig& cfg, Texts& texts, const Startup& startup, const DisplayPricing& pricing,
             const PriceList& list, FontMetrics& metrics, const Settings& settings,
             SurfaceHost& mainWindow);

    // Brings the area up to date after a command: a waiting message is shown (once), else the
    // six items, erased first when msg1 says "1".
    void DispDynam() override;
    // The update of the main and price list windows' paints: a message on display is drawn
    // again; otherwise the area is erased and drawn anew (a waiting message is shown).
    void RefreshAfterPaint();
    // Computes rclInfo and draws its two border lines.
    void DispInfoLines(Surface& hdc);

    // The size of the main window's client area (its size handler).
    void SetClientSize(int32_t x, int32_t y) {
        xClient = x;
        yClient = y;
    }

    // The six items as they are drawn now.
    std::array<InfoItem, kInfoItems> Info() const;
    // The message on display, if any.
    const std::optional<std::string>& MessageOnDisplay() const { return shown_; }

    // Called once for every message, the moment it is first shown (45 characters).
    std::function<void(std::string_view)> MessageShown;

    // The number of systems as entered: written by the number-of-systems dialog and by loading
    // a configuration ("%d"), read back into NumSystems by command 276.
    std::array<char, kTotSysChars + 1> chTotSys{'1', ' ', ' ', ' ', ' ', ' ', 0};
    Rect rclInfo;
    int32_t xClient = 0;
    int32_t yClient = 0;

  private:
    void Update(bool repaint);
    void DrawItems(Surface& hdc, const Rect& work);
    void DrawMessage(Surface& hdc, const Rect& work, std::string_view text);
    void UpdateSlotsText();

    WorkConfig& cfg_;
    Texts& texts_;
    const Startup& startup_;
    const DisplayPricing& pricing_;
    const PriceList& list_;
    FontMetrics& metrics_;
    const Settings& settings_;
    SurfaceHost& mainWindow_;
    std::optional<std::string> shown_;
};

}  // namespace zemo
