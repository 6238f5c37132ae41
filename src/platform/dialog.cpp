#include "platform/dialog.h"

#include <cstdlib>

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

int DialogProc::FindListEntry(const DialogHost& dlg, int listId,
                              const std::string& selector) const {
    if (selector.size() < 2 || selector[0] != '#')
        return -1;
    char* end = nullptr;
    long k = std::strtol(selector.c_str() + 1, &end, 10);
    if (*end != 0 || k < 1 || k > dlg.ListCount(listId))
        return -1;
    return static_cast<int>(k - 1);
}

}  // namespace zemo
