#pragma once
// The main window's eight buttons over the window contract: their enabled states are kept here
// (the engine decides them before and after the buttons exist) and pushed to the button
// controls of the main window; the two menu items the engine grays go to the menu.
//
//     WindowButtons buttons(ui.Menu());
//     buttons.Attach(mainHost, texts, metrics, scale);   // creates the eight buttons
//     ValidButtons(buttons, 300, 1);                     // the controls follow

#include <map>

#include "display/fields.h"
#include "engine/buttons.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

class WindowButtons : public MainButtons {
  public:
    explicit WindowButtons(MenuHost& menu);

    // DispButtons: the eight push buttons of `main`, each with its button text and its state.
    // Returns the width of a button.
    int DispButtons(WindowHost& main, Texts& texts, const FontMetrics& metrics,
                    const ScaleFactors& scale);
    // The main window's client area is now `clientWidth` wide. When eight buttons of their
    // full width do not fit (a screen smaller than the window's default size), they share the
    // width, so that none lies out of reach; a wider window gives them their full width again.
    void FitTo(int32_t clientWidth);
    // The main window is gone.
    void Detach() { main_ = nullptr; }

    void Enable(int command, bool enabled) override;
    bool IsEnabled(int command) const override;
    void EnableMenuItem(int command, bool enabled) override { menu_.EnableItem(command, enabled); }

  private:
    void Place(int width);

    MenuHost& menu_;
    WindowHost* main_ = nullptr;
    Texts* texts_ = nullptr;
    int height_ = 0;
    int fullWidth_ = 0;  // 16 average characters, scaled
    int width_ = 0;      // as placed now
    std::map<int, bool> enabled_;
};

}  // namespace zemo
