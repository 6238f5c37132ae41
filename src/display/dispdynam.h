#pragma once
// The information area of the main window: one line under the buttons that shows the price
// list date, the total and the number of systems, or a message of the message line in red.
// Texts::message says which; the updates below move it on, the paint only draws it. Also keeps
// dSlots, the free-slot count as text, up to date.
//
// A message once shown stays visible until the next command or the next message: the update
// that follows a repaint of the main or price list window (Refresh) keeps it; the next update
// after a command (DispDynam with no new message) brings the items back.
//
//     InfoArea info(cfg, texts, startup, pricing, list, metrics, settings);
//     info.MessageShown = [&](std::string_view text) { events.Line("message: ", text); };
//     info.AreaChanged = [&] { mainWindow.Invalidate(); };
//     texts.ZEMOGetMessage(5);
//     info.DispDynam();           // message 5 is on display now; msg1 is blank again
//     info.Refresh();             // a window was invalidated: message 5 stays
//     info.Paint(hdc);            // the main window's paint draws it (const: it changes nothing)
//     info.DispDynam();           // after the next command: the date, total and systems

#include <array>
#include <cstdint>
#include <experimental/propagate_const>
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
             const PriceList& list, const FontMetrics& metrics, const Settings& settings);

    // Brings the area up to date after a command: a waiting message goes on display, else the
    // six items come back.
    void DispDynam() override;
    // The update that a repaint of the main or the price list window brings: a waiting message
    // goes on display; one on display stays.
    void Refresh();
    // Draws the area as the message line says: the six items, or the message on display, in
    // the list font whose metrics were settled with the list.
    void Paint(Surface& hdc) const;
    // Draws the two border lines of the area.
    void DispInfoLines(Surface& hdc) const;
    // Where the area is in the main window's client area, for the line font last set.
    Rect InfoRect() const;

    // The size of the main window's client area (its size handler).
    void SetClientSize(int32_t x, int32_t y) {
        xClient = x;
        yClient = y;
    }

    // The six items as they are drawn now.
    std::array<InfoItem, kInfoItems> Info() const;
    // The message on display, if any.
    std::optional<std::string> MessageOnDisplay() const;

    // Called once for every message, the moment it goes on display (45 characters).
    std::function<void(std::string_view)> MessageShown;
    // Called whenever what the area shows may have changed: the main window is to be painted.
    std::function<void()> AreaChanged;

    // The number of systems as entered: written by the number-of-systems dialog and by loading
    // a configuration ("%d"), read back into NumSystems by command 276.
    std::array<char, kTotSysChars + 1> chTotSys{'1', ' ', ' ', ' ', ' ', ' ', 0};
    int32_t xClient = 0;
    int32_t yClient = 0;

  private:
    void Update(bool afterRepaint);
    void DrawItems(Surface& hdc, const Rect& work) const;
    void DrawMessage(Surface& hdc, const Rect& work, std::string_view text) const;
    void UpdateSlotsText();

    // Written by the updates only: a const call (the paint) sees them const.
    std::experimental::propagate_const<WorkConfig*> cfg_;
    std::experimental::propagate_const<Texts*> texts_;
    const Startup& startup_;
    const DisplayPricing& pricing_;
    const PriceList& list_;
    const FontMetrics& metrics_;
    const Settings& settings_;
};

}  // namespace zemo
