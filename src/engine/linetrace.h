#pragma once
// Price traces of the configuration: a line's trace with the category its group was chosen
// from and its quantity, as ReCalc prices it, and the total's sum over the priced lines.
//
//     int line = FindTraceLine(cfg, "HD210");            // or a line number from 0
//     for (const std::string& l : TraceLine(pricing, cfg, line)) show(l);

#include <string>
#include <string_view>
#include <vector>

#include "engine/workcfg.h"
#include "pricing/pricetrace.h"
#include "pricing/pricing.h"

namespace zemo {

// The first configuration line whose part number (trailing blanks removed) is `partNum`, or -1.
int FindTraceLine(const WorkConfig& cfg, std::string_view partNum);

// Whether configuration line `line` (from 0) is one that pricing prices: a part number that is
// neither blank nor a pseudo part number.
bool LineIsPriced(const WorkConfig& cfg, int line);

// The trace of configuration line `line` (from 0): "line N: PART", then the price's trace, or
// why the line has none.
// `shown` gives the text the list shows for an amount (see TraceText).
std::vector<std::string> TraceLine(const Pricing& pricing, const WorkConfig& cfg, int line,
                                   const AmountText& shown = {});

// The total: every priced line's quantity times its unit price, summed as pricing sums them.
std::vector<std::string> TraceTotal(const Pricing& pricing, const WorkConfig& cfg,
                                    const AmountText& shown = {});

}  // namespace zemo
