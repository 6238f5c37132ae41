/*
 * Maps the integer from QAbstractSlider's actionTriggered signal to the program's own scroll
 * action through one stateless switch, in which Add steps count as down and Sub steps as up.
 */
#include "platform/qt/dialog/scrollaction.h"

#include <QAbstractSlider>

namespace zemo {

std::optional<ScrollAction> ScrollActionOf(int sliderAction) {
    switch (sliderAction) {
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollAction::LineDown;
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollAction::LineUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollAction::PageDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollAction::PageUp;
        case QAbstractSlider::SliderToMinimum:
            return ScrollAction::Top;
        case QAbstractSlider::SliderToMaximum:
            return ScrollAction::Bottom;
        case QAbstractSlider::SliderMove:
            return ScrollAction::ThumbTrack;
        // SliderNoAction and numbers outside Qt's enum end here, so a caller must test the
        // optional before using it.
        default:
            return std::nullopt;
    }
}

}  // namespace zemo
