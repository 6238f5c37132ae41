/*
 * Keeps the buttons' enabled states in a map of its own, so a state set before the buttons exist
 * is applied when they are made. DispButtons stores the window, the texts and the full width,
 * which later refits need. Enable and FitTo check for a window, so they may also be called without
 * one.
 */
#include "windows/windowbuttons.h"

#include <algorithm>

namespace zemo {

WindowButtons::WindowButtons(MenuHost& menu) : menu_(menu) {
    // As the main window is created: only the base system button.
    for (int command : kUsBut) enabled_[command] = command == kUsBut[0];
}

int WindowButtons::DispButtons(WindowHost& main, Texts& texts, const FontMetrics& metrics,
                               const ScaleFactors& scale) {
    main_ = &main;
    texts_ = &texts;
    height_ = metrics.cyChar * 5 / 4 + 10;
    fullWidth_ = static_cast<int>(16.0f * static_cast<float>(metrics.cxChar) * scale.Xfac);
    Place(fullWidth_);
    return fullWidth_;
}

void WindowButtons::Place(int width) {
    width_ = width;
    for (size_t i = 0; i < kUsBut.size(); ++i) {
        const int command = kUsBut[i];
        const int x = static_cast<int>(i) * width;
        main_->CreateButton(command, GetButton(*texts_, command), Rect{x, 0, x + width, height_});
        main_->EnableControl(command, enabled_[command]);
    }
}

void WindowButtons::FitTo(int32_t clientWidth) {
    if (!main_ || !texts_ || clientWidth <= 0)
        return;
    // With eight buttons of full width 128, a client width of 800 gives 100 each, while 1200 would
    // give 150 and is held to 128.
    const int shared = static_cast<int>(clientWidth / static_cast<int32_t>(kUsBut.size()));
    const int width = std::min(fullWidth_, shared);
    if (width != width_)
        Place(width);
}

void WindowButtons::Enable(int command, bool enabled) {
    enabled_[command] = enabled;
    if (main_)
        main_->EnableControl(command, enabled);
}

// An unknown command counts as disabled, and find adds no entry for it.
bool WindowButtons::IsEnabled(int command) const {
    const auto it = enabled_.find(command);
    return it != enabled_.end() && it->second;
}

}  // namespace zemo
