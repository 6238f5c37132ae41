#pragma once
// The meaning of catalogue records to the configuration engine: part number conventions, system
// patterns, and the slot, card, bay and device descriptors. The record and entry types with
// their properties are the vocabulary's (refdata/vocabulary.h).

#include <cstdint>
#include <string_view>

#include "refdata/records.h"
#include "refdata/vocabulary.h"

namespace zemo {

// 0 when the part number is not displayed and never priced ("$", "*", "#", "-" first), else 1.
int fnIsDispPN(const char* partNum);
inline int fnIsDispPN(std::string_view partNum) {
    return partNum.empty() ? 1 : fnIsDispPN(partNum.data());
}

// A slot (328) or card (329) descriptor.
struct SlotDescriptor {
    uint16_t ResKind = 0;
    uint16_t ResCount = 0;
    int32_t SlotWidth = 0;
    uint8_t SlotSize = 0;
    std::string_view SlotAttrs;  // 6 characters
    CatText Label;               // 30 characters, or empty when there is no label
};
SlotDescriptor ReadSlotDescriptor(const CatEntry& e);

// A bay (317) or device (318) descriptor.
struct BayDescriptor {
    uint16_t ResKind = 0;
    uint16_t ResCount = 0;
    std::string_view BayWidths;   // 4 characters
    std::string_view BayHeights;  // 4 characters
    std::string_view BayAttrs;    // 6 characters
    CatText Label;                // 30 characters, or empty
};
BayDescriptor ReadBayDescriptor(const CatEntry& e);

// The 7 pattern, part number or help panel characters of a 312, 313, 315 or 323 entry.
std::string_view EntryName7(const CatEntry& e);

}  // namespace zemo
