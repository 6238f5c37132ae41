#pragma once
// Price traces of the configuration: a line's trace with the category its group was chosen
// from and its quantity, as ReCalc prices it, and the total's sum over the priced lines.
//
//     int line = FindTraceLine(cfg, "HD210");            // or a line number from 0
//     for (const KindLine& l : TraceLine(texts, pricing, cfg, line)) show(l.text);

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
std::vector<KindLine> TraceLine(const ProgramWords& words, const Pricing& pricing,
                                const WorkConfig& cfg, int line, const AmountText& shown = {});

// What a trace window's caption calls configuration line `line`: "line 3: HD210" (its part
// number, without the description), "line 2:" for a text line, and for a line past the
// configuration's end the trace's first line.
std::string TraceHeading(const ProgramWords& words, const WorkConfig& cfg, int line);

// The total: every priced line's quantity times its unit price, summed as pricing sums them.
std::vector<KindLine> TraceTotal(const ProgramWords& words, const Pricing& pricing,
                                 const WorkConfig& cfg, const AmountText& shown = {});

}  // namespace zemo
