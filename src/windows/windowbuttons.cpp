#include "windows/windowbuttons.h"

namespace zemo {

WindowButtons::WindowButtons(MenuHost& menu) : menu_(menu) {
    // As the main window is created: only the base system button.
    for (int command : kUsBut) enabled_[command] = command == kUsBut[0];
}

int WindowButtons::DispButtons(WindowHost& main, Texts& texts, const FontMetrics& metrics,
                               const ScaleFactors& scale) {
    main_ = &main;
    const int h = metrics.cyChar * 5 / 4 + 10;
    const int w = static_cast<int>(16.0f * static_cast<float>(metrics.cxChar) * scale.Xfac);
    for (size_t i = 0; i < kUsBut.size(); ++i) {
        const int command = kUsBut[i];
        const int x = static_cast<int>(i) * w;
        main.CreateButton(command, GetButton(texts, command), Rect{x, 0, x + w, h});
        main.EnableControl(command, enabled_[command]);
    }
    return w;
}

void WindowButtons::Enable(int command, bool enabled) {
    enabled_[command] = enabled;
    if (main_)
        main_->EnableControl(command, enabled);
}

bool WindowButtons::IsEnabled(int command) const {
    const auto it = enabled_.find(command);
    return it != enabled_.end() && it->second;
}

}  // namespace zemo
