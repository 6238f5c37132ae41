#pragma once
// The texts with which the windows offer an explanation or a trace: the short tooltips over
// the message line and the price cells (a few lines of the whole text and how to open it),
// the captions of the text windows, and the trace of several lines as one text.
//
//     std::string tip = ExplanationTip(RefusalText(*log.Last()));
//     std::string cell = TraceTip(TraceLine(pricing, cfg, 3), TraceCell::UnitPrice);

#include <string>
#include <string_view>
#include <vector>

namespace zemo {

inline constexpr std::string_view kExplanationCaption = "Why Was It Refused?";
inline constexpr std::string_view kTraceCaption = "Price Trace";
// Drawn at the right of the message line while its message has an explanation.
inline constexpr std::string_view kExplanationHint = "Why? Click here or press Shift+F1";

// The message line's tooltip: what was refused and by which rule, and how to see the rest.
std::string ExplanationTip(const std::vector<std::string>& explanation);

// Which price cell a tooltip is for.
enum class TraceCell { UnitPrice, LineTotal, Total };

// A price cell's tooltip: the line, where its price came from and the figure the cell shows,
// and how to see the whole trace.
std::string TraceTip(const std::vector<std::string>& trace, TraceCell cell);

// The traces of several lines as one text, a blank line between two.
std::vector<std::string> JoinTraces(const std::vector<std::vector<std::string>>& traces);

// "Price Trace: line 3: HD210" from a trace's first line, "Price Trace: total" for the total.
std::string TraceCaption(const std::vector<std::string>& trace, bool total);

}  // namespace zemo
