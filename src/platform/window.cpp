/*
 * Maps each child window kind to its fixed number through one switch.
 */
#include "platform/window.h"

namespace zemo {

int WindowId(WindowKind kind) {
    switch (kind) {
        case WindowKind::PriceList:
            return 1000;
        case WindowKind::Slots:
            return 1001;
        case WindowKind::Bays:
            return 1004;
        case WindowKind::Startup:
        case WindowKind::Main:
            break;
    }
    // Reached by the two top-level kinds through break.
    return 0;
}

}  // namespace zemo
