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
    int n = current;
    switch (action) {
        case ScrollAction::LineUp:
            n -= 1;
            break;
        case ScrollAction::LineDown:
            n += 1;
            break;
        case ScrollAction::PageUp:
            n -= 5;
            break;
        case ScrollAction::PageDown:
            n += 5;
            break;
        case ScrollAction::ThumbPosition:
        case ScrollAction::ThumbTrack:
            n = pos - 1;
            break;
        default:
            break;
    }
    return std::max(0, std::min(n, total - 1));
}

}  // namespace zemo
