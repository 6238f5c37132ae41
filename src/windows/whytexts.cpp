/*
 * Cuts explanations and traces down to tooltips and captions. The tips choose lines by their
 * prefix, so they depend on the wording of the texts passed in: a line whose prefix changes drops
 * out of the tip without an error. No state is kept between calls.
 */
#include "windows/whytexts.h"

#include <initializer_list>

namespace zemo {

namespace {

constexpr std::string_view kTraceHint = "Double-click or right-click for the whole trace.";

// substr stops at the end of a shorter text, which then simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The lines of `lines` that start with one of `prefixes`, in their order, "\n" after each.
std::string Picked(const std::vector<std::string>& lines,
                   std::initializer_list<std::string_view> prefixes) {
    std::string tip;
    for (const std::string& line : lines)
        for (std::string_view p : prefixes)
            if (StartsWith(line, p)) {
                tip += line;
                tip += '\n';
                // A line that fits two prefixes is still taken once.
                break;
            }
    return tip;
}

}  // namespace

std::string ExplanationTip(const std::vector<std::string>& explanation) {
    std::string tip = Picked(explanation, {"refused: ", "rule: "});
    // Without a refused or rule line the first line stands in; an empty explanation leaves just
    // the closing hint.
    if (tip.empty() && !explanation.empty())
        tip = explanation.front() + '\n';
    return tip + "Click here or press Shift+F1 for the whole explanation.";
}

std::string TraceTip(const std::vector<std::string>& trace, TraceCell cell) {
    // This also protects front() and the size() - 1 below, which would wrap round on an empty
    // trace.
    if (trace.empty())
        return {};
    std::string tip;
    switch (cell) {
        case TraceCell::UnitPrice:
            tip = trace.front() + '\n' +
                  Picked(trace, {"price list: ", "discount: ", "tax: ", "unit price: "});
            break;
        case TraceCell::LineTotal:
            tip = trace.front() + '\n' +
                  Picked(trace, {"unit price: ", "quantity: ", "line total: "});
            break;
        case TraceCell::Total:
            // The last line is the sum itself and is not counted: four lines give "3 priced lines
            // summed".
            tip = std::to_string(trace.size() - 1) + " priced lines summed\n" + trace.back() + '\n';
            break;
    }
    return tip + std::string(kTraceHint);
}

std::vector<std::string> JoinTraces(const std::vector<std::vector<std::string>>& traces) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& t : traces) {
        // Empty traces at the start add no blank line, but a later empty one still adds its
        // separator.
        if (!lines.empty())
            lines.emplace_back();
        lines.insert(lines.end(), t.begin(), t.end());
    }
    return lines;
}

std::string TraceCaption(const std::vector<std::string>& trace, bool total) {
    std::string caption(kTraceCaption);
    if (total)
        return caption + ": total";
    if (trace.empty())
        return caption;
    // "line 3: HD210 "120MB ..."": the line and its part number.
    const std::string& first = trace.front();
    // Without a quote find gives npos, and substr then keeps the whole line.
    const size_t quote = first.find(" \"");
    return caption + ": " + first.substr(0, quote);
}

}  // namespace zemo
