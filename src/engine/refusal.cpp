#include "engine/refusal.h"

#include <algorithm>

#include "common/trim.h"
#include "engine/bays.h"
#include "engine/slots.h"

namespace zemo {

namespace {

// The codes of a field, blanks and zero bytes left out.
std::string Codes(std::string_view field) {
    std::string codes;
    for (char c : field) {
        if (c != ' ' && c != '\0')
            codes += c;
    }
    return codes;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : "; ") + p;
    return text;
}

// The first position of a device's width or height field.
std::string FirstCode(std::string_view field) {
    return std::string(1, field.empty() ? ' ' : field[0]);
}

std::string SizeName(uint8_t size) {
    return std::string(1, static_cast<char>(size)) + (size == 'F' ? " (full size)" : " (short)");
}

std::string Plural(int n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string SlotShape(const WorkConfig& cfg, int i) {
    return "width " + std::to_string(cfg.SlotWidth(i)) + ", size " + SizeName(cfg.SlotSize(i)) +
           ", attributes " + Quoted(Codes(cfg.SlotAttrs(i)));
}

std::string BayShape(const WorkConfig& cfg, int i) {
    return "widths " + Quoted(Codes(cfg.BayWidths(i))) + ", heights " +
           Quoted(Codes(cfg.BayHeights(i))) + ", attributes " + Quoted(Codes(cfg.BayAttrs(i)));
}

// The codes of `wanted` that `offered` lacks.
std::string Missing(std::string_view wanted, std::string_view offered) {
    std::string missing;
    for (char c : Codes(wanted)) {
        if (offered.find(c) == std::string_view::npos)
            missing += c;
    }
    return missing;
}

// Why a free slot does not take the card, or empty when it does.
std::string SlotMismatch(const WorkConfig& cfg, int i, const SlotDescriptor& card) {
    std::vector<std::string> why;
    if (cfg.SlotWidth(i) < card.SlotWidth)
        why.push_back("width " + std::to_string(cfg.SlotWidth(i)) + " < " +
                      std::to_string(card.SlotWidth));
    if (cfg.SlotSize(i) > card.SlotSize)
        why.push_back("a short slot takes no full-size card");
    if (const std::string m = Missing(card.SlotAttrs, cfg.SlotAttrs(i)); !m.empty())
        why.push_back("lacks attributes " + Quoted(m));
    return Joined(why);
}

std::string BayMismatch(const WorkConfig& cfg, int i, const BayDescriptor& device) {
    // A device gives one width and one height code, in the first position (as MatchBays reads
    // them).
    std::vector<std::string> why;
    const char width = device.BayWidths.empty() ? ' ' : device.BayWidths[0];
    const char height = device.BayHeights.empty() ? ' ' : device.BayHeights[0];
    if (cfg.BayWidths(i).find(width) == std::string_view::npos)
        why.push_back("does not accept width " + Quoted(std::string(1, width)));
    if (cfg.BayHeights(i).find(height) == std::string_view::npos)
        why.push_back("does not accept height " + Quoted(std::string(1, height)));
    if (Codes(device.BayAttrs).empty())
        why.push_back("the device names no attribute");
    else if (const std::string m = Missing(device.BayAttrs, cfg.BayAttrs(i)); !m.empty())
        why.push_back("lacks attributes " + Quoted(m));
    return Joined(why);
}

}  // namespace

std::vector<std::string> RefusalText(const Refusal& r) {
    std::vector<std::string> lines;
    lines.push_back("refused: " + r.part);
    lines.push_back("rule: " + r.rule + (r.record.empty() ? "" : " (" + r.record + ")"));
    for (const std::string& p : r.involved) lines.push_back("involved: " + p);
    lines.insert(lines.end(), r.details.begin(), r.details.end());
    return lines;
}

std::string PartName(std::string_view partNum, std::string_view descr) {
    const std::string_view pn = TrimPadding(partNum);
    const std::string_view d = TrimPadding(descr);
    if (pn.empty())
        return d.empty() ? std::string("(no part number)") : Quoted(d);
    return d.empty() ? std::string(pn) : std::string(pn) + " " + Quoted(d);
}

std::string RecordName(const CatRecord& r) {
    return r ? PartName(r.PartNum(), r.Descr()) : std::string("(no record)");
}

std::string LineName(const WorkConfig& cfg, int line) {
    const std::string n = "line " + std::to_string(line + 1) + ": ";
    if (line < 0 || line >= kMaxLines)
        return n + "(none)";
    return n + PartName(cfg.ColPartNum(line), cfg.ColDescr(line));
}

std::string OccupantName(const WorkConfig& cfg, uint16_t occupant) {
    if (occupant == kOccupantFree)
        return "free";
    if (occupant >= kLabelOccupant)
        return "built-in: " + Quoted(TrimPadding(cfg.Label(occupant - kLabelOccupant)));
    return LineName(cfg, occupant);
}

namespace {

// Every resource of `kind` with what holds it or why it does not fit, then the count.
template <class Shape, class Mismatch>
void ResourceLines(const WorkConfig& cfg, uint16_t kind, std::string_view noun, int needed,
                   Shape shape, Mismatch mismatch, std::vector<std::string>& lines) {
    int number = 0;
    int free = 0;
    int fitting = 0;
    const int count = std::min(cfg.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i) {
        if (cfg.ResKind(i) != kind)
            continue;
        std::string line =
            std::string(noun) + " " + std::to_string(++number) + " (" + shape(i) + "): ";
        if (cfg.Occupant(i) != kOccupantFree) {
            line += "taken, " + OccupantName(cfg, cfg.Occupant(i));
        } else if (const std::string why = mismatch(i); !why.empty()) {
            ++free;
            line += "free, does not fit: " + why;
        } else {
            ++free;
            ++fitting;
            line += "free, fits";
        }
        lines.push_back(line);
    }
    lines.push_back(std::string(noun) + "s: " + std::to_string(number) + " in all, " +
                    std::to_string(free) + " free, " + std::to_string(fitting) +
                    " of them fitting; " + std::to_string(needed) + " needed");
}

}  // namespace

namespace {

// "1 slot, ", or "6 slots (1 for each of 6 units), each " when there are several: the count a
// part needs, said for someone who has not seen the entries that make it.
std::string NeededCount(int resCount, int units, std::string_view noun) {
    const int needed = resCount * units;
    std::string text = Plural(needed, noun);
    if (units > 1)
        text += " (" + std::to_string(resCount) + " for each of " + Plural(units, "unit") + ")";
    return text + (needed > 1 ? ", each " : ", ");
}

// ", with attribute "I"", ", with attributes "IE"", or nothing.
std::string WithAttributes(std::string_view field) {
    const std::string codes = Codes(field);
    if (codes.empty())
        return {};
    return std::string(", with attribute") + (codes.size() > 1 ? "s " : " ") + Quoted(codes);
}

}  // namespace

std::vector<std::string> SlotDetails(const WorkConfig& cfg, const SlotDescriptor& card, int units) {
    const int needed = card.ResCount * units;
    std::vector<std::string> lines;
    lines.push_back("needs: " + NeededCount(card.ResCount, units, "slot") +
                    (card.SlotSize == 'F' ? "full size" : "short or full size") + ", at least " +
                    std::to_string(card.SlotWidth) + " bits wide" + WithAttributes(card.SlotAttrs));
    ResourceLines(
        cfg, kResSlot, "slot", needed, [&](int i) { return SlotShape(cfg, i); },
        [&](int i) { return SlotMismatch(cfg, i, card); }, lines);
    return lines;
}

std::vector<std::string> BayDetails(const WorkConfig& cfg, const BayDescriptor& device, int units) {
    const int needed = device.ResCount * units;
    std::vector<std::string> lines;
    lines.push_back("needs: " + NeededCount(device.ResCount, units, "bay") + "taking width " +
                    Quoted(FirstCode(device.BayWidths)) + " and height " +
                    Quoted(FirstCode(device.BayHeights)) + WithAttributes(device.BayAttrs));
    ResourceLines(
        cfg, kResBay, "bay", needed, [&](int i) { return BayShape(cfg, i); },
        [&](int i) { return BayMismatch(cfg, i, device); }, lines);
    return lines;
}

}  // namespace zemo
