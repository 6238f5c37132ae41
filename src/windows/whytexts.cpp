#include "windows/whytexts.h"

#include <initializer_list>

namespace zemo {

namespace {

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
                break;
            }
    return tip;
}

}  // namespace

std::string ExplanationTip(const Texts& texts, const std::vector<std::string>& explanation) {
    std::string tip = Picked(explanation, {"refused: ", "rule: "});
    if (tip.empty() && !explanation.empty())
        tip = explanation.front() + '\n';
    return tip + texts.Program(ProgramText::WhyTipMore);
}

std::string TraceTip(const Texts& texts, const std::vector<std::string>& trace, TraceCell cell) {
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
            tip = FillIn(texts.Program(ProgramText::TraceTotalTip),
                         {std::to_string(trace.size() - 1)}) +
                  '\n' + trace.back() + '\n';
            break;
    }
    return tip + texts.Program(ProgramText::TraceTipMore);
}

std::vector<std::string> JoinTraces(const std::vector<std::vector<std::string>>& traces) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& t : traces) {
        if (!lines.empty())
            lines.emplace_back();
        lines.insert(lines.end(), t.begin(), t.end());
    }
    return lines;
}

std::string TraceCaption(const Texts& texts, const std::vector<std::string>& trace, bool total) {
    const std::string caption = texts.Program(ProgramText::TraceCaption);
    if (total)
        return caption + ": " + texts.Program(ProgramText::TraceCaptionTotal);
    if (trace.empty())
        return caption;
    // "line 3: HD210 "120MB ..."": the line and its part number.
    const std::string& first = trace.front();
    const size_t quote = first.find(" \"");
    return caption + ": " + first.substr(0, quote);
}

}  // namespace zemo
