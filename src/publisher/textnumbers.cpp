/*
 * Holds fixed tables of text numbers, one per text group, and hands them out as a single list of
 * groups. A separate range test tells which of the listed numbers may be absent. A number means
 * something only together with its group: 1 stands in the message, menu text and heading tables
 * alike.
 */
#include "publisher/textnumbers.h"

#include <array>

namespace zemo {
namespace {

// 0 is an ordinary number here, not a mark for "none", and the run has gaps: 24 to 26 and 29 are
// not listed.
constexpr uint16_t kMessages[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 30, 31,
                                  32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
constexpr uint16_t kMenuTexts[] = {1,   200, 201, 204, 205, 206, 208, 209, 220, 221,
                                   222, 223, 224, 225, 226, 227, 275, 276, 277, 380,
                                   382, 431, 451, 670, 706, 721, 722, 723, 800, 810};
constexpr uint16_t kHeadings[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  28,  31,  32,  33,  34,  35,  36,  37,  38,  40,  45,  46,  47,
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  60,  61,  62,  63,  64,  65,
    66,  67,  70,  71,  72,  73,  74,  75,  76,  80,  81,  82,  83,  84,  85,  86,  90,
    91,  96,  97,  152, 153, 154, 160, 161, 162, 163, 164, 165, 166, 170, 171, 172, 173,
    174, 175, 176, 190, 192, 290, 291, 292, 350, 351, 352, 460, 461, 462, 463, 464, 465,
    466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478, 479};
constexpr uint16_t kButtonTexts[] = {234, 235, 237, 273, 300, 301, 302, 303,
                                     311, 314, 326, 327, 402, 406, 407};

constexpr std::array<UsedTextGroup, 4> kGroups = {{
    {686, "message", kMessages},
    {687, "menu text", kMenuTexts},
    {688, "heading", kHeadings},
    {689, "button text", kButtonTexts},
}};

}  // namespace

// The span points at constants with static storage, so callers may keep it.
std::span<const UsedTextGroup> UsedTextGroups() {
    return kGroups;
}

// Both ends count: 688 with 13 or 21 gives true, 688 with 12 or 22 false, and 686 with 13 false
// because the group differs.
bool TextMayBeMissing(uint16_t group, uint16_t number) {
    return group == 688 && number >= 13 && number <= 21;
}

}  // namespace zemo
