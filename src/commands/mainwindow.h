#pragma once
// The main window as the commands see it: its caption, the caption of the price list window
// inside it, the eight buttons, the slot and bay side windows and the invalidation of the price
// list (EngineWindows), text measurement for start-up, the end of the message loop, and where
// the windows are for Save Settings. Program (src/windows) implements it over the window
// contract for every host.

#include <optional>
#include <string>
#include <string_view>

#include "engine/buttons.h"
#include "engine/enginewindows.h"
#include "platform/surface.h"
#include "pricing/settings.h"

namespace zemo {

// The main window's caption as it is created (WindowTitle keeps it).
inline constexpr char kMainWindowTitle[] = "ZEMO for Windows";
inline constexpr size_t kWindowTitleChars = 30;

class MainWindow : public EngineWindows {
  public:
    // Start-up has succeeded: the start-up window goes and the main window and the price list
    // window are made. False when they cannot be; the program then ends.
    virtual bool CreateWindows() { return true; }
    virtual void SetTitle(std::string_view title) = 0;
    virtual std::string Title() const = 0;
    // The caption of the price list window: the active pricing option's title.
    virtual void SetPriceListTitle(std::string_view title) = 0;
    virtual MainButtons& Buttons() = 0;
    // Exit: the message loop ends once the command has returned.
    virtual void PostQuit() = 0;
    // Where the windows are now, for Save Settings; nullopt keeps the places the settings
    // record holds.
    virtual std::optional<WindowGeometry> Geometry() const { return std::nullopt; }
    // Measures the fonts of the start-up window outside any paint.
    virtual TextMeasure& Measure() = 0;
    // The slot (bay) window brought to the front when it is open and the other side window
    // lies over it: true then, false when there was nothing to bring forward.
    virtual bool RaiseCoveredSlots() { return false; }
    virtual bool RaiseCoveredBays() { return false; }
};

}  // namespace zemo
