#pragma once
// The numbered texts that the program looks up, per text group: what a catalogue must carry.

#include <cstdint>
#include <span>
#include <string_view>

namespace zemo {

struct UsedTextGroup {
    uint16_t group;         // 686 messages, 687 menu texts, 688 headings, 689 button texts
    std::string_view name;  // as the check names it: "message", "menu text", ...
    std::span<const uint16_t> numbers;
};

// Every numbered text the program uses, group by group.
std::span<const UsedTextGroup> UsedTextGroups();

// What the program does with a numbered text, and how many characters its look-up keeps of
// it (0 where that is not fixed).
struct TextUse {
    uint16_t group;
    uint16_t number;
    uint16_t keeps;
    std::string_view use;
};
// The use of text NUMBER of GROUP; nullptr for a text the program does not look up.
const TextUse* FindTextUse(uint16_t group, uint16_t number);

// Texts whose absence the program gives a meaning: headings 13 to 21, the closing lines of the
// report and the quotation, which are left out when missing.
bool TextMayBeMissing(uint16_t group, uint16_t number);

}  // namespace zemo
