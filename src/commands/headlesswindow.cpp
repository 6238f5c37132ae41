/*
 * Counts the configuration's resources of one kind, stores the total, and keeps the window closed
 * when there are none.
 */
#include "commands/headlesswindow.h"

namespace zemo {

bool HeadlessMainWindow::Open(uint16_t kind, int noneMessage) {
    if (!cfg_)
        return true;
    const int count = cfg_->CountKind(kind);
    (kind == kResSlot ? cfg_->TotSlots : cfg_->TotBays) = count;
    if (count == 0) {
        texts_->ZEMOGetMessage(noneMessage);
        return false;
    }
    return true;
}

}  // namespace zemo
