#pragma once
// Price traces as text: how one configuration line got its unit price and its amount (the
// price list line, the discount, the tax, the formula step by step in the single-precision
// arithmetic pricing uses, the unit price as the column shows it, the quantity with the number
// of systems), and how the total sums the lines. The desktop shows these lines in its trace
// window; `zemo run` prints them as "trace: ..." lines.
//
//     PriceTrace t = pricing.TracePart(partNum, groupType);
//     for (const KindLine& l : TraceText(texts, t, quantity, systems)) show(l.text);
//
// The words are the catalogue's program texts (English by default); each line says what kind
// of line it is (the price list, the discount, ...), so a tooltip picks lines in any language.

#include <functional>
#include <string>
#include <vector>

#include "common/programtexts.h"
#include "pricing/pricing.h"

namespace zemo {

// A single-precision value in fixed notation with the fewest decimals that read back as the
// same value.
std::string FloatText(float v);

// The text the price list shows for an amount ("3,501.00", with the country's separators);
// without one, the amount with the option's decimals ("3501.00").
using AmountText = std::function<std::string(double)>;

// The lines of a line's trace; `quantity` is the line's quantity digit, `systems` the number
// of systems. The formula is shown as it is worked out (the characters used, a tail past the
// window marked, numbers cut to 6 characters as read), its steps without the ones that only
// load a value (1 x v, 0 + v); a computed amount that the list shows rounded is followed by
// what it shows ("225.15001, shown 225.15").
std::vector<KindLine> TraceText(const ProgramWords& words, const PriceTrace& t, int quantity,
                                int systems, const AmountText& shown = {});

// One line's part of the total: its quantity and the unit price pricing added.
struct TotalTerm {
    int line = 0;      // from 1
    std::string part;  // the line's part number, trimmed
    int quantity = 0;
    float unit = 0.0f;
};
// The total as pricing sums it (each term added in double, the sum kept in single precision),
// then times the number of systems.
// `decimals` and `shown` as for TraceText.
std::vector<KindLine> TotalTraceText(const ProgramWords& words, const std::vector<TotalTerm>& terms,
                                     int systems, int decimals = 2, const AmountText& shown = {});

}  // namespace zemo
