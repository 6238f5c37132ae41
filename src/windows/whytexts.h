#pragma once
// The texts with which the windows offer an explanation or a trace: the short tooltips over
// the message line and the price cells (a few lines of the whole text and how to open it),
// the captions of the text windows, and the trace of several lines as one text.
//
//     std::string tip = ExplanationTip(texts, RefusalText(*log.Last()));
//     std::string cell = TraceTip(texts, TraceLine(pricing, cfg, 3), TraceCell::UnitPrice);
//
// The words are the catalogue's program texts (English by default).

#include <string>
#include <string_view>
#include <vector>

#include "refdata/texts.h"

namespace zemo {

// The message line's tooltip: what was refused and by which rule, and how to see the rest.
std::string ExplanationTip(const Texts& texts, const std::vector<std::string>& explanation);

// Which price cell a tooltip is for.
enum class TraceCell { UnitPrice, LineTotal, Total };

// A price cell's tooltip: the line, where its price came from and the figure the cell shows,
// and how to see the whole trace.
std::string TraceTip(const Texts& texts, const std::vector<std::string>& trace, TraceCell cell);

// The traces of several lines as one text, a blank line between two.
std::vector<std::string> JoinTraces(const std::vector<std::vector<std::string>>& traces);

// "Price Trace: line 3: HD210" from a trace's first line, "Price Trace: total" for the total.
std::string TraceCaption(const Texts& texts, const std::vector<std::string>& trace, bool total);

}  // namespace zemo
