#include "engine/buttons.h"

namespace zemo {

RecordingButtons::RecordingButtons() {
    for (int command : kUsBut) buttons_[command] = command == 300;
}

bool RecordingButtons::IsEnabled(int command) const {
    auto it = buttons_.find(command);
    return it != buttons_.end() && it->second;
}

bool RecordingButtons::IsMenuItemEnabled(int command) const {
    auto it = menu_.find(command);
    return it == menu_.end() || it->second;
}

void ValidButtons(MainButtons& buttons, uint16_t command, int flag) {
    switch (command) {
        case 300:
            for (int b : kUsBut) buttons.Enable(b, (b == 300) == (flag == 0));
            break;
        case 301:
        case 302:
            buttons.Enable(command, flag == 0);
            break;
        default:
            break;
    }
}

}  // namespace zemo
