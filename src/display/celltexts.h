#pragma once
// The money formatting of the price list's cells, as values: an amount printed right-aligned
// ("%W.Nf"), its integer part grouped with the country's thousands separator, and the width the
// text takes in the list font. Nothing here keeps state between calls; the price list answers
// every cell from these (PriceList::Cell), for painting, the report and printing alike.
//
//     char grouped[96];
//     const GroupedText g = GroupMoney("  1234567.50", 1, grouped, style);   // "1,234,567.50"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zemo {

// How money is written and measured in the list: the country's separators, the widths of a
// digit and of each separator in the list font (measured when the list is laid out), the gap
// that every cell's width starts with, and whether the active format prints no decimals.
struct MoneyStyle {
    char thouSep = ',';
    char decSep = '.';
    int32_t digitW = 0;
    int32_t decSepW = 0;
    int32_t thouSepW = 0;
    int32_t gap = 0;
    bool noDecimals = false;
};

// A cell as the list shows it: its text and the width it takes (the gap included), and the
// same cell as a plain number for exports: the amount as printed before grouping (with "." and
// the format's decimals, no thousands separators), blanks around it removed; a cell that shows
// no number (a part without a price) gives its text without the blanks around it, an empty
// cell "".
struct ListCell {
    std::string text;
    int32_t width = 0;
    std::string number;
    bool operator==(const ListCell&) const = default;
};

// What GroupMoney wrote: a view of the end of its buffer, and the width.
struct GroupedText {
    std::string_view text;
    int32_t width = 0;
};

// The number at the end of `src` (from its last character back to the first blank) written
// backwards into the end of `dest`, a thousands separator before every third digit of the
// integer part and the country's decimal separator for the printed ".": flag 1 an amount (its
// decimals written as they are, unless the format has none), 0 a whole number. A `dest` that
// fills up ends the text there.
GroupedText GroupMoney(std::string_view src, int flag, std::span<char> dest,
                       const MoneyStyle& style);

// `value` printed as "%W.Nf" with `decimals` decimals, right-aligned in `width` columns of
// `raw` (blank filled; of a text longer than `raw` the last characters are kept). Returns the
// printed length: the field width, or more for a number that needs more.
size_t PrintRight(std::span<char> raw, double value, int width, int decimals);

// The amount as a cell: printed into a field of `width` columns, then grouped.
ListCell AmountCell(double value, int width, const MoneyStyle& style);

}  // namespace zemo
