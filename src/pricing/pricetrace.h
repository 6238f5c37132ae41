#pragma once
// Price traces as text: how one configuration line got its unit price and its amount (the
// price list line, the discount, the tax, the formula step by step in the single-precision
// arithmetic pricing uses, the unit price as the column shows it, the quantity with the number
// of systems), and how the total sums the lines. The desktop shows these lines in its trace
// window; `zemo run` prints them as "trace: ..." lines.
//
//     PriceTrace t = pricing.TracePart(partNum, groupType);
//     for (const std::string& l : TraceText(t, quantity, systems)) show(l);

#include <string>
#include <vector>

#include "pricing/pricing.h"

namespace zemo {

// A single-precision value in fixed notation with the fewest decimals that read back as the
// same value.
std::string FloatText(float v);

// The lines of a line's trace; `quantity` is the line's quantity digit, `systems` the number
// of systems.
std::vector<std::string> TraceText(const PriceTrace& t, int quantity, int systems);

// One line's part of the total: its quantity and the unit price pricing added.
struct TotalTerm {
    int line = 0;      // from 1
    std::string part;  // the line's part number, trimmed
    int quantity = 0;
    float unit = 0.0f;
};
// The total as pricing sums it (each term added in double, the sum kept in single precision),
// then times the number of systems.
std::vector<std::string> TotalTraceText(const std::vector<TotalTerm>& terms, int systems);

}  // namespace zemo
