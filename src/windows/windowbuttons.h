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
    // The main window is gone.
    void Detach() { main_ = nullptr; }

    void Enable(int command, bool enabled) override;
    bool IsEnabled(int command) const override;
    void EnableMenuItem(int command, bool enabled) override { menu_.EnableItem(command, enabled); }

  private:
    MenuHost& menu_;
    WindowHost* main_ = nullptr;
    std::map<int, bool> enabled_;
};

}  // namespace zemo
