#pragma once
// The texts with which the windows offer an explanation or a trace: the short tooltips over
// the message line and the price cells (a few lines of the whole text and how to open it),
// the captions of the text windows, and the trace of several lines as one text.
//
//     std::string tip = ExplanationTip(texts, RefusalText(texts, *log.Last()));
//     std::string cell = TraceTip(texts, TraceLine(texts, pricing, cfg, 3), TraceCell::UnitPrice);
//
// The words are the catalogue's program texts (English by default); the tooltips pick lines by
// their kind, never by their words.

#include <string>
#include <string_view>
#include <vector>

#include "refdata/texts.h"

namespace zemo {

// The message line's tooltip: what was refused and by which rule, and how to see the rest.
std::string ExplanationTip(const ProgramWords& texts, const std::vector<KindLine>& explanation);

// Which price cell a tooltip is for.
enum class TraceCell { UnitPrice, LineTotal, Total };

// A price cell's tooltip: the line, where its price came from and the figure the cell shows,
// and how to see the whole trace.
std::string TraceTip(const ProgramWords& texts, const std::vector<KindLine>& trace, TraceCell cell);

// The traces of several lines as one text, a blank line between two.
std::vector<KindLine> JoinTraces(const std::vector<std::vector<KindLine>>& traces);

// "Price Trace: line 3: HD210" from what the trace is of (see TraceHeading), "Price Trace:
// total" for the total.
std::string TraceCaption(const ProgramWords& texts, std::string_view heading, bool total);

}  // namespace zemo
