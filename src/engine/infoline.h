#pragma once
// The information area of the main window as the engine's dialogs see it: DispDynam brings it
// up to date, showing a waiting message of the message line (Texts::msg1) once. The display
// draws it; the scripted runs print the message as an event.

namespace zemo {

class InfoLine {
  public:
    virtual ~InfoLine() = default;
    virtual void DispDynam() = 0;
};

}  // namespace zemo
