#pragma once
// The scroll bar action that a Qt slider action stands for, shared by the dialogs' scroll bars
// and the windows' own bars.
//
//     if (std::optional<ScrollAction> a = ScrollActionOf(action)) proc.OnScroll(..., *a, ...);

#include <optional>

#include "platform/dialog.h"

namespace zemo {

// LineUp/LineDown, PageUp/PageDown, Top/Bottom, and ThumbTrack for a drag of the thumb;
// nullopt for an action that is none of these (QAbstractSlider::SliderNoAction).
std::optional<ScrollAction> ScrollActionOf(int sliderAction);

}  // namespace zemo
