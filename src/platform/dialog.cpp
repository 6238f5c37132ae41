/*
 * Works out one scroll step as plain arithmetic with no limit applied: LineUp at 0 gives -1, and
 * ThumbTrack, Top, Bottom and EndScroll return `current`.
 */
#include "platform/dialog.h"

namespace zemo {

int ScrollStep(int current, ScrollAction action, int thumb, int page) {
    switch (action) {
        case ScrollAction::LineUp:
            return current - 1;
        case ScrollAction::LineDown:
            return current + 1;
        case ScrollAction::PageUp:
            return current - page;
        case ScrollAction::PageDown:
            return current + page;
        case ScrollAction::ThumbPosition:
            return thumb;
        default:
            return current;
    }
}

}  // namespace zemo
