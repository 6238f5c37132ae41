#pragma once
// A customer's list of parts, as the configuration builder reads it: a CSV file with a
// `part_number` column and an optional `quantity` column (a quotation exported as CSV reads
// back: its description lines and the total row have no part number and are skipped), or plain
// text with one part number and an optional quantity a line, `#` starting a comment.
//
//     std::string why;
//     std::optional<PartList> list = ParsePartList(text, why);   // nullopt: why says where
//     for (const PartListEntry& e : list->entries) ... e.partNumber, e.quantity ...

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

inline constexpr int kMaxListQuantity = 999;

struct PartListEntry {
    std::string partNumber;  // window character set, as written (at most 7 characters count)
    int quantity = 1;
    int line = 0;  // where it stands in the list, from 1
};

struct PartList {
    // In the list's order; a part number written twice is one entry with both quantities.
    std::vector<PartListEntry> entries;
    // The descriptions of a CSV list's rows without a part number (window character set,
    // trailing blanks removed): what an exported quotation shows for a part that is never
    // priced (a diskette format taken with an operating system), so that it is taken again.
    std::vector<std::string> descriptions;
};

// Reads a list (UTF-8 text); nullopt with `why` ("line 3: ...") when it cannot be read.
std::optional<PartList> ParsePartList(std::string_view text, std::string& why);

// The fields of one CSV record starting at `pos` (RFC 4180: quoted fields may hold commas,
// quotes doubled and line breaks); `pos` moves past its line end. False for a quote left open.
bool ReadCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields);

}  // namespace zemo
