#pragma once
// The main window's buttons and the two menu items the engine grays while a selection list is
// open, as the engine sees them: ValidButtons after a choice or its undo, and a recording
// implementation for the scripted runs and the tests.
//
//     RecordingButtons buttons;               // starts as after start-up: only 300 enabled
//     ValidButtons(buttons, 300, 1);          // a base system chosen: 300 off, the others on
//     buttons.IsEnabled(301);                 // true

#include <array>
#include <cstdint>
#include <map>

namespace zemo {

// The commands of the eight buttons, left to right (usBut).
inline constexpr std::array<int, 8> kUsBut = {300, 301, 302, 303, 314, 311, 326, 327};
// The six category buttons.
inline constexpr std::array<int, 6> kCategoryButtons = {300, 301, 302, 303, 314, 311};
// The menu commands grayed while a selection list is open: Get Configuration and Clear.
inline constexpr int kCmdGetConfig = 206;
inline constexpr int kCmdClear = 221;

class MainButtons {
  public:
    virtual ~MainButtons() = default;
    // The button that carries `command` (one of kUsBut).
    virtual void Enable(int command, bool enabled) = 0;
    virtual bool IsEnabled(int command) const = 0;
    // A menu item by command number.
    virtual void EnableMenuItem(int command, bool enabled) = 0;
};

// Keeps the states in memory. Buttons start as CreateWindows leaves them (only 300 enabled);
// menu items are enabled until disabled.
class RecordingButtons : public MainButtons {
  public:
    RecordingButtons();
    void Enable(int command, bool enabled) override { buttons_[command] = enabled; }
    bool IsEnabled(int command) const override;
    void EnableMenuItem(int command, bool enabled) override { menu_[command] = enabled; }
    bool IsMenuItemEnabled(int command) const;

  private:
    std::map<int, bool> buttons_;
    std::map<int, bool> menu_;
};

// Enables and disables buttons after a choice from category `command` (flag 1) or when it is
// undone (flag 0): 300 switches between "only 300" and "all but 300"; 301 and 302 disable or
// enable their own button; any other category changes nothing.
void ValidButtons(MainButtons& buttons, uint16_t command, int flag);

}  // namespace zemo
