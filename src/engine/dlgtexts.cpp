#include "engine/dlgtexts.h"

#include <algorithm>
#include <cstring>

namespace zemo {

std::string AttrText(const std::array<AttrName, 10>& table, char code) {
    for (const AttrName& a : table) {
        if (a[0] == code)
            return std::string(a.data() + 1, strnlen(a.data() + 1, a.size() - 1));
    }
    return std::string(1, code);
}

int ScrolledNumber(int current, ScrollAction action, int pos, int total) {
    // The thumb counts from 1; dragging it moves the number at once.
    const ScrollAction step =
        action == ScrollAction::ThumbTrack ? ScrollAction::ThumbPosition : action;
    const int n = ScrollStep(current, step, pos - 1, 5);
    return std::max(0, std::min(n, total - 1));
}

}  // namespace zemo
