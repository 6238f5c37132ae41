/*
 * Puts together tooltips, captions and joined traces from lines that were made elsewhere, without
 * keeping any state. The tooltips go through Picked, which filters lines by kind, and end with a
 * text from the catalogue.
 */
#include "windows/whytexts.h"

#include <initializer_list>

namespace zemo {

namespace {

// The lines of `lines` of one of `kinds`, in their order, "\n" after each.
std::string Picked(const std::vector<KindLine>& lines, std::initializer_list<LineKind> kinds) {
    // The result follows the order of the lines, not that of the kinds asked for.
    std::string tip;
    for (const KindLine& line : lines)
        for (LineKind k : kinds)
            if (line.kind == k) {
                tip += line.text;
                tip += '\n';
                break;
            }
    return tip;
}

}  // namespace

std::string ExplanationTip(const ProgramWords& texts, const std::vector<KindLine>& explanation) {
    std::string tip = Picked(explanation, {LineKind::Refused, LineKind::Rule});
    // When no line is a refusal or a rule, the first line stands in; an empty explanation leaves
    // just the closing text.
    if (tip.empty() && !explanation.empty())
        tip = explanation.front().text + '\n';
    return tip + texts.Program(ProgramText::WhyTipMore);
}

std::string TraceTip(const ProgramWords& texts, const std::vector<KindLine>& trace,
                     TraceCell cell) {
    if (trace.empty())
        return {};
    std::string tip;
    switch (cell) {
        case TraceCell::UnitPrice:
            tip = trace.front().text + '\n' +
                  Picked(trace, {LineKind::PriceList, LineKind::Discount, LineKind::Tax,
                                 LineKind::UnitPrice});
            break;
        case TraceCell::LineTotal:
            tip = trace.front().text + '\n' +
                  Picked(trace, {LineKind::UnitPrice, LineKind::Quantity, LineKind::LineTotal});
            break;
        case TraceCell::Total:
            // The last line is the total itself and is not counted, so a trace of 4 lines reports
            // 3. The empty trace has already returned, which keeps the subtraction from wrapping
            // round.
            tip = texts.Say(ProgramText::TraceTotalTip, {std::to_string(trace.size() - 1)}) + '\n' +
                  trace.back().text + '\n';
            break;
    }
    return tip + texts.Program(ProgramText::TraceTipMore);
}

std::vector<KindLine> JoinTraces(const std::vector<std::vector<KindLine>>& traces) {
    std::vector<KindLine> lines;
    for (const std::vector<KindLine>& t : traces) {
        // A default line is the blank between two traces: traces of 2 and 3 lines give 6.
        if (!lines.empty())
            lines.emplace_back();
        lines.insert(lines.end(), t.begin(), t.end());
    }
    return lines;
}

std::string TraceCaption(const ProgramWords& texts, std::string_view heading, bool total) {
    const std::string caption = texts.Program(ProgramText::TraceCaption);
    // The total takes precedence, so a heading passed with it is ignored.
    if (total)
        return caption + ": " + texts.Program(ProgramText::TraceCaptionTotal);
    if (heading.empty())
        return caption;
    return caption + ": " + std::string(heading);
}

}  // namespace zemo
