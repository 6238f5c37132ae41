/*
 * Decodes the raw payload of catalogue entries into slot and bay descriptors and tells displayed
 * part numbers from hidden ones by their first character. The text fields are views into the
 * entry's bytes, not copies, so they must not outlive those bytes.
 */
#include "engine/catrecords.h"

#include <algorithm>

namespace zemo {

int fnIsDispPN(const char* partNum) {
    switch (partNum[0]) {
        case '$':
        case '*':
        case '#':
        case '-':
            return 0;
        default:
            return 1;
    }
}

namespace {
std::string_view Chars(const CatEntry& e, size_t payloadOffset, size_t n) {
    std::string_view b = e.bytes(ent::Payload + payloadOffset, n);
    // All or nothing: a field cut short by the end of the entry comes back empty, so the numeric
    // readers keep 0 and never load past the data.
    return b.size() == n ? b : std::string_view{};
}
uint16_t U16At(const CatEntry& e, size_t payloadOffset) {
    std::string_view b = Chars(e, payloadOffset, 2);
    return b.empty() ? 0 : LoadU16(reinterpret_cast<const uint8_t*>(b.data()));
}
}  // namespace

SlotDescriptor ReadSlotDescriptor(const CatEntry& e) {
    SlotDescriptor d;
    d.ResKind = U16At(e, 0);
    d.ResCount = U16At(e, 2);
    if (std::string_view w = Chars(e, 4, 4); !w.empty())
        d.SlotWidth = LoadS32(reinterpret_cast<const uint8_t*>(w.data()));
    if (std::string_view s = Chars(e, 8, 1); !s.empty())
        d.SlotSize = static_cast<uint8_t>(s[0]);
    d.SlotAttrs = Chars(e, 9, 6);
    if (e.EntType() == Code(EntType::ET_SLOTS))
        d.Label = e.Text();
    return d;
}

BayDescriptor ReadBayDescriptor(const CatEntry& e) {
    BayDescriptor d;
    d.ResKind = U16At(e, 0);
    d.ResCount = U16At(e, 2);
    d.BayWidths = Chars(e, 4, 4);
    d.BayHeights = Chars(e, 8, 4);
    d.BayAttrs = Chars(e, 12, 6);
    if (e.EntType() == Code(EntType::ET_BAYS))
        d.Label = e.Text();
    return d;
}

std::string_view EntryName7(const CatEntry& e) {
    return Chars(e, 0, 7);
}

}  // namespace zemo
