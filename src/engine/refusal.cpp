/*
 * Turns a recorded refusal into typed lines of text and works out the slot and bay details that go
 * into one. SlotDetails and BayDetails write the line of needs, then hand ResourceLines two
 * callbacks, one that describes a record and one that says why it does not fit. An empty reason
 * means a fit all the way through, so the mismatch functions must return nothing but real
 * obstacles. The configuration is only read here, and the wording comes from the ProgramWords
 * passed in.
 */
#include "engine/refusal.h"

#include <algorithm>

#include "common/trim.h"
#include "engine/bays.h"
#include "engine/slots.h"

namespace zemo {

namespace {

using P = ProgramText;

std::string Num(int n) {
    return std::to_string(n);
}

// The codes of a field, blanks and zero bytes left out.
std::string Codes(std::string_view field) {
    std::string codes;
    for (char c : field) {
        if (c != ' ' && c != '\0')
            codes += c;
    }
    return codes;
}

std::string Quoted(const ProgramWords& words, std::string_view text) {
    return words.Say(P::WhyQuoted, {text});
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    // The separator goes in only once there is text before it: reasons a and b give "a; b", and an
    // empty list gives the empty string that ResourceLines takes as a fit.
    for (const std::string& p : parts) text += (text.empty() ? "" : "; ") + p;
    return text;
}

// The first position of a device's width or height field.
std::string FirstCode(std::string_view field) {
    // An empty field reads as a blank code, the same fallback BayMismatch uses, so the result is
    // one character long in either case.
    return std::string(1, field.empty() ? ' ' : field[0]);
}

std::string SizeName(const ProgramWords& words, uint8_t size) {
    // Any code other than 'F' gets the short wording; the code itself is passed along as well.
    return words.Say(size == 'F' ? P::WhySizeFull : P::WhySizeShort,
                     {std::string(1, static_cast<char>(size))});
}

// A count with its noun: `one` for 1, `many` for any other number.
std::string Counted(const ProgramWords& words, int n, ProgramText one, ProgramText many) {
    return words.Say(n == 1 ? one : many, {Num(n)});
}

// `i` is the index of the resource record, not the slot's number among the slots.
std::string SlotShape(const ProgramWords& words, const WorkConfig& cfg, int i) {
    return words.Say(P::WhySlotShape, {Num(cfg.SlotWidth(i)), SizeName(words, cfg.SlotSize(i)),
                                       Quoted(words, Codes(cfg.SlotAttrs(i)))});
}

std::string BayShape(const ProgramWords& words, const WorkConfig& cfg, int i) {
    return words.Say(P::WhyBayShape, {Quoted(words, Codes(cfg.BayWidths(i))),
                                      Quoted(words, Codes(cfg.BayHeights(i))),
                                      Quoted(words, Codes(cfg.BayAttrs(i)))});
}

// The codes of `wanted` that `offered` lacks.
std::string Missing(std::string_view wanted, std::string_view offered) {
    std::string missing;
    // Going through Codes keeps padding in `wanted` from counting as a missing code: "I E" against
    // "I" gives "E".
    for (char c : Codes(wanted)) {
        if (offered.find(c) == std::string_view::npos)
            missing += c;
    }
    return missing;
}

// Why a free slot does not take the card, or empty when it does.
std::string SlotMismatch(const ProgramWords& words, const WorkConfig& cfg, int i,
                         const SlotDescriptor& card) {
    // All the tests run even after one has failed, so the text can hold several reasons at once.
    std::vector<std::string> why;
    // A wider slot is no obstacle: a card of width 8 fits a slot of 16, but a card of 16 does not
    // fit a slot of 8.
    if (cfg.SlotWidth(i) < card.SlotWidth)
        why.push_back(words.Say(P::WhyNarrowSlot, {Num(cfg.SlotWidth(i)), Num(card.SlotWidth)}));
    // Sizes compare as character codes, in the same direction as in BestSlot. A card coded 'F' is
    // turned away by a slot with any greater code, while a slot coded 'F' passes a card coded 'F'
    // or above.
    if (cfg.SlotSize(i) > card.SlotSize)
        why.push_back(words.Say(P::WhyShortSlot));
    if (const std::string m = Missing(card.SlotAttrs, cfg.SlotAttrs(i)); !m.empty())
        why.push_back(words.Say(P::WhyLacksAttributes, {Quoted(words, m)}));
    return Joined(why);
}

std::string BayMismatch(const ProgramWords& words, const WorkConfig& cfg, int i,
                        const BayDescriptor& device) {
    // A device gives one width and one height code, in the first position (as MatchBays reads
    // them).
    std::vector<std::string> why;
    const char width = device.BayWidths.empty() ? ' ' : device.BayWidths[0];
    const char height = device.BayHeights.empty() ? ' ' : device.BayHeights[0];
    // The bay's field is a set of accepted codes and the device's one code has to be among them. A
    // blank is looked up like any other code, so it passes only where the bay's field holds a
    // blank.
    if (cfg.BayWidths(i).find(width) == std::string_view::npos)
        why.push_back(words.Say(P::WhyBayWidth, {Quoted(words, std::string(1, width))}));
    if (cfg.BayHeights(i).find(height) == std::string_view::npos)
        why.push_back(words.Say(P::WhyBayHeight, {Quoted(words, std::string(1, height))}));
    // This test has to come before Missing, which returns nothing for a device without codes and
    // would make every bay look like a fit on attributes.
    if (Codes(device.BayAttrs).empty())
        why.push_back(words.Say(P::WhyNoDeviceAttribute));
    else if (const std::string m = Missing(device.BayAttrs, cfg.BayAttrs(i)); !m.empty())
        why.push_back(words.Say(P::WhyLacksAttributes, {Quoted(words, m)}));
    return Joined(why);
}

}  // namespace

std::vector<KindLine> RefusalText(const ProgramWords& words, const Refusal& r) {
    std::vector<KindLine> lines;
    lines.push_back({LineKind::Refused, words.Say(P::WhyRefused, {r.part})});
    // The rule has two wordings, so that an empty record name does not leave a gap in the
    // sentence.
    lines.push_back({LineKind::Rule, r.record.empty()
                                         ? words.Say(P::WhyRule, {r.rule})
                                         : words.Say(P::WhyRuleRecord, {r.rule, r.record})});
    for (const std::string& p : r.involved)
        lines.push_back({LineKind::Involved, words.Say(P::WhyInvolved, {p})});
    for (const std::string& d : r.details) lines.push_back({LineKind::Detail, d});
    return lines;
}

std::string PartName(const ProgramWords& words, std::string_view partNum, std::string_view descr) {
    const std::string_view pn = TrimPadding(partNum);
    const std::string_view d = TrimPadding(descr);
    // Both fields are tested after trimming, so a field of nothing but padding counts as empty.
    // Without a part number the quoted description stands alone, and a fixed text takes over when
    // both are empty.
    if (pn.empty())
        return d.empty() ? words.Say(P::WhyNoPartNumber) : Quoted(words, d);
    return d.empty() ? std::string(pn) : std::string(pn) + " " + Quoted(words, d);
}

std::string RecordName(const ProgramWords& words, const CatRecord& r) {
    // The record is tested before its fields are read; one that tests false gets a text of its
    // own.
    return r ? PartName(words, r.PartNum(), r.Descr()) : words.Say(P::WhyNoRecord);
}

std::string LineName(const ProgramWords& words, const WorkConfig& cfg, int line) {
    // The range is checked before the line's columns are read. A line outside it still gets its
    // number, so -1 appears as 0 with the text for no line.
    if (line < 0 || line >= kMaxLines)
        return words.Say(P::WhyLineName, {Num(line + 1), words.Say(P::WhyNoLine)});
    return words.Say(P::WhyLineName,
                     {Num(line + 1), PartName(words, cfg.ColPartNum(line), cfg.ColDescr(line))});
}

std::string OccupantName(const ProgramWords& words, const WorkConfig& cfg, uint16_t occupant) {
    // One number carries three meanings. The free value is tested first, values from
    // kLabelOccupant up are that base plus a label index, and what remains is a 0-based
    // configuration line.
    if (occupant == kOccupantFree)
        return words.Say(P::WhyFree);
    if (occupant >= kLabelOccupant)
        return words.Say(P::WhyBuiltIn,
                         {Quoted(words, TrimPadding(cfg.Label(occupant - kLabelOccupant)))});
    return LineName(words, cfg, occupant);
}

namespace {

// The texts of one kind of resource: its line, the count of them, and its noun counted.
struct ResourceWords {
    uint16_t kind;
    ProgramText line;
    ProgramText summary;
    ProgramText one;
    ProgramText many;
};
constexpr ResourceWords kSlotWords{kResSlot, P::WhySlotLine, P::WhySlotsSummary, P::WhyOneSlot,
                                   P::WhySlots};
constexpr ResourceWords kBayWords{kResBay, P::WhyBayLine, P::WhyBaysSummary, P::WhyOneBay,
                                  P::WhyBays};

// Every resource of `kind` with what holds it or why it does not fit, then the count.
template <class Shape, class Mismatch>
void ResourceLines(const ProgramWords& words, const WorkConfig& cfg, const ResourceWords& res,
                   int needed, Shape shape, Mismatch mismatch, std::vector<std::string>& lines) {
    int number = 0;
    int free = 0;
    int fitting = 0;
    // The cap keeps the loop within kMaxResources records whatever count the configuration
    // reports.
    const int count = std::min(cfg.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i) {
        if (cfg.ResKind(i) != res.kind)
            continue;
        std::string state;
        // A taken record is never put to the mismatch test, so the free and fitting figures count
        // unoccupied records only.
        if (cfg.Occupant(i) != kOccupantFree) {
            state = words.Say(P::WhyTaken, {OccupantName(words, cfg, cfg.Occupant(i))});
        } else if (const std::string why = mismatch(i); !why.empty()) {
            ++free;
            state = words.Say(P::WhyFreeNoFit, {why});
        } else {
            // A fitting record counts as free too. Of three slots, one taken, one too narrow and
            // one that fits, the summary gets 3 in all, 2 free and 1 fitting.
            ++free;
            ++fitting;
            state = words.Say(P::WhyFreeFits);
        }
        // The number shown counts records of this kind only: with records slot, bay, slot, the
        // third one is slot 2.
        lines.push_back(words.Say(res.line, {Num(++number), shape(i), state}));
    }
    // The summary is written even when there is no record of the kind, and then gives zeros beside
    // the number needed.
    lines.push_back(words.Say(res.summary, {Num(number), Num(free), Num(fitting), Num(needed)}));
}

// "1 slot", or "6 slots (1 for each of 6 units)" when there are several units: the count a
// part needs, said for someone who has not seen the entries that make it.
std::string NeededCount(const ProgramWords& words, int resCount, int units,
                        const ResourceWords& res) {
    const std::string needed = Counted(words, resCount * units, res.one, res.many);
    if (units <= 1)
        return needed;
    return words.Say(P::WhyForEachUnit,
                     {needed, Num(resCount), Counted(words, units, P::WhyOneUnit, P::WhyUnits)});
}

// ", with attribute "I"", ", with attributes "IE"", or nothing.
std::string WithAttributes(const ProgramWords& words, std::string_view field) {
    // Padding goes before the count is looked at, so a single code in a wide field still gets the
    // singular wording.
    const std::string codes = Codes(field);
    if (codes.empty())
        return {};
    return words.Say(codes.size() > 1 ? P::WhyWithAttributes : P::WhyWithAttribute,
                     {Quoted(words, codes)});
}

}  // namespace

std::vector<std::string> SlotDetails(const ProgramWords& words, const WorkConfig& cfg,
                                     const SlotDescriptor& card, int units) {
    // The total picks the wording and closes the summary: 2 slots per unit for 3 units gives 6,
    // and so the "each" text.
    const int needed = card.ResCount * units;
    std::vector<std::string> lines;
    lines.push_back(words.Say(needed > 1 ? P::WhySlotNeedsEach : P::WhySlotNeeds,
                              {NeededCount(words, card.ResCount, units, kSlotWords),
                               words.Say(card.SlotSize == 'F' ? P::WhyFullSize : P::WhyAnySize),
                               Num(card.SlotWidth), WithAttributes(words, card.SlotAttrs)}));
    // The callbacks run only during this call, so they can capture the arguments by reference.
    ResourceLines(
        words, cfg, kSlotWords, needed, [&](int i) { return SlotShape(words, cfg, i); },
        [&](int i) { return SlotMismatch(words, cfg, i, card); }, lines);
    return lines;
}

std::vector<std::string> BayDetails(const ProgramWords& words, const WorkConfig& cfg,
                                    const BayDescriptor& device, int units) {
    const int needed = device.ResCount * units;
    std::vector<std::string> lines;
    // FirstCode picks the same characters BayMismatch tests, so the needs and the reasons below
    // them quote the same codes.
    lines.push_back(words.Say(
        needed > 1 ? P::WhyBayNeedsEach : P::WhyBayNeeds,
        {NeededCount(words, device.ResCount, units, kBayWords),
         Quoted(words, FirstCode(device.BayWidths)), Quoted(words, FirstCode(device.BayHeights)),
         WithAttributes(words, device.BayAttrs)}));
    ResourceLines(
        words, cfg, kBayWords, needed, [&](int i) { return BayShape(words, cfg, i); },
        [&](int i) { return BayMismatch(words, cfg, i, device); }, lines);
    return lines;
}

}  // namespace zemo
