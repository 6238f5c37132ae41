#pragma once
// The meaning of catalogue records to the configuration engine: record and entry types, part
// number conventions, system patterns, and the slot, card, bay and device descriptors.

#include <cstdint>
#include <string_view>

#include "refdata/records.h"

namespace zemo {

enum class RecType : uint16_t {
    RT_SYSTEM = 300,
    RT_CAT2 = 301,
    RT_CAT3 = 302,
    RT_CAT4 = 303,
    RT_CAT6 = 311,
    RT_SOFTWARE = 314,
    RT_GROUP = 320,
    RT_SYSGROUP = 325,
};

enum class EntType : uint16_t {
    ET_EXCL0 = 0,
    ET_EXCL4 = 4,
    ET_EXCLREQ0 = 10,
    ET_EXCLREQ4 = 14,
    ET_TEXT = 308,
    ET_OPTION = 309,
    ET_INCLUDE = 310,
    ET_VALIDSYS = 312,
    ET_INVALIDSYS = 313,
    ET_EXCLUDES = 315,
    ET_MAXCOUNT = 316,
    ET_BAYS = 317,
    ET_NEEDBAY = 318,
    ET_CATEGORY = 321,
    ET_CATONLY = 322,
    ET_HELP = 323,
    ET_SLOTS = 328,
    ET_NEEDSLOT = 329,
};

inline constexpr uint16_t Code(RecType t) {
    return static_cast<uint16_t>(t);
}
inline constexpr uint16_t Code(EntType t) {
    return static_cast<uint16_t>(t);
}

// The pool that lists a category's records, or -1 for a type no button lists.
int PoolOfCategory(uint16_t recType);
// The heading number of a category's selection list title (170 + k), or -1.
int CategoryTitleHeading(uint16_t recType);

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
    std::string_view Label;      // 30 characters, or empty when there is no label
};
SlotDescriptor ReadSlotDescriptor(const CatEntry& e);

// A bay (317) or device (318) descriptor.
struct BayDescriptor {
    uint16_t ResKind = 0;
    uint16_t ResCount = 0;
    std::string_view BayWidths;   // 4 characters
    std::string_view BayHeights;  // 4 characters
    std::string_view BayAttrs;    // 6 characters
    std::string_view Label;       // 30 characters, or empty
};
BayDescriptor ReadBayDescriptor(const CatEntry& e);

// The 7 pattern, part number or help panel characters of a 312, 313, 315 or 323 entry.
std::string_view EntryName7(const CatEntry& e);

}  // namespace zemo
