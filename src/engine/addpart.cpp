/*
 * Turns one chosen catalog record into lines of the working configuration by walking its entries
 * depth first. AddPart opens a group, resets the walk state and writes the record's own line;
 * WalkEntries then passes the entries to DoEntry, which reaches WalkEntries again through
 * AddRecord or DoOption for parts below. Level, gDupTot and gPartTot describe the current path,
 * and DoEntry puts them back only when an entry succeeds, because a nonzero result ends the whole
 * walk and the next AddPart sets them anew. Refusals are explained before anything is undone,
 * while the lines they name still exist.
 */
#include "engine/addpart.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/catrecords.h"
#include "engine/optiondlgs.h"

namespace zemo {

namespace {

// DoEntry and DoExOption index a row of these flags by the entry type itself, so a type that
// counts as exclusive must be below kExclGroups.
constexpr char kNoGroupsAnswered[kExclGroups] = {'0', '0', '0', '0', '0'};

using P = ProgramText;

std::string Num(int n) {
    return std::to_string(n);
}

bool IsExclusive(uint16_t type) {
    return KindOf(type) == EntryKind::Excl;
}

// The quantity column holds the first digit of the entry's quantity.
char QtyDigit(int qty) {
    return std::to_string(qty)[0];
}

}  // namespace

bool IsGroupRecord(const CatRecord& r) {
    return r.RecType() == Code(RecType::RT_GROUP);
}

void PartAdder::Warn(int message) {
    texts_.ZEMOGetMessage(message);
    ui_.Beep();
}

// Must run before DoUndo, since the test on LastGroup looks at the group of the choice being
// refused. Setting the number to 20 changes only the recorded explanation; a message shown through
// Refuse keeps its own number.
void PartAdder::Explain(Refusal r, bool undone) {
    if (refusals_ == nullptr)
        return;
    if (r.part.empty())
        r.part = RecordName(texts_, chosen_);
    if (undone && cfg_.areas().LastGroup() == 0 && cfg_.PartsActive > 0) {
        r.details.push_back(texts_.Say(P::WhySystemIncomplete));
        r.message = 20;
    }
    refusals_->Record(std::move(r));
}

std::vector<std::string> PartAdder::PathParts() const {
    std::vector<std::string> parts;
    // The bound admits index 9 on purpose: when a tenth part number breaks the limit,
    // CheckRecursion has already stored it and gDupTot is 10, so the explanation names that one
    // too.
    for (int i = 0; i < gDupTot && i <= kMaxPathParts; ++i) {
        const auto& onPath = gDupCheck[static_cast<size_t>(i)];
        parts.push_back(texts_.Say(
            P::WhyPathPart,
            {Num(i + 1), PartName(texts_, std::string_view(onPath.data(), onPath.size()), "")}));
    }
    return parts;
}

void PartAdder::ExplainLineLimit(std::string rule, std::string detail, bool undone) {
    Refusal r;
    r.message = 3;
    r.rule = std::move(rule);
    if (!detail.empty())
        r.details.push_back(std::move(detail));
    Explain(std::move(r), undone);
}

// Rebuilds the reason for a refusal from the entry and the current lines, so it has to be called
// before Refuse removes them. An entry type without a case here records nothing.
void PartAdder::ExplainEntry(const CatEntry& entry, const CatRecord& owner, int rc) {
    if (refusals_ == nullptr)
        return;
    Refusal r;
    const uint16_t type = entry.EntType();
    r.record = texts_.Say(P::WhyEntryOf, {Num(type), RecordName(texts_, owner)});
    const std::string ownerPn = PartName(texts_, owner.PartNum(), "");
    const std::string exhausted =
        texts_.Say(P::WhyResourcesExhausted, {Num(kMaxResources), Num(kMaxLabels), Num(kMaxUses)});
    switch (static_cast<EntType>(type)) {
        case EntType::ET_EXCLUDES: {
            r.message = 11;
            r.rule = texts_.Say(P::WhyExcludes, {ownerPn, PartName(texts_, EntryName7(entry), "")});
            if (const int line = ExcludedLine(entry); line >= 0)
                r.involved.push_back(LineName(texts_, cfg_, line));
            break;
        }
        case EntType::ET_MAXCOUNT: {
            r.message = 12;
            // An entry without a payload byte counts as a maximum of 0, as in TestMax, so the
            // explanation states the limit that was applied.
            const std::string_view limit = entry.bytes(ent::Payload, 1);
            const unsigned max = limit.empty() ? 0 : static_cast<uint8_t>(limit[0]);
            r.rule = texts_.Say(max == 1 ? P::WhyMaxOneLine : P::WhyMaxLines,
                                {std::to_string(max), ownerPn});
            // The lines of the refused choice itself are counted but not named: the choice is
            // undone, and the explanation names the lines that stay.
            const int choiceFirst = cfg_.FirstLine(cfg_.areas().LastGroup());
            unsigned count = 0;
            for (int i = 0; i < cfg_.areas().curline && i < kMaxLines; ++i) {
                if (cfg_.ColPartNum(i) == owner.PartNum()) {
                    ++count;
                    if (i < choiceFirst)
                        r.involved.push_back(LineName(texts_, cfg_, i));
                }
            }
            r.details.push_back(
                texts_.Say(P::WhyLinesWith, {ownerPn, std::to_string(count), std::to_string(max)}));
            break;
        }
        case EntType::ET_SLOTS:
        case EntType::ET_NEEDSLOT:
            r.message = 8;
            if (rc == 4) {
                r.rule = texts_.Say(P::WhyNeedsSlot, {ownerPn});
                r.details = SlotDetails(texts_, cfg_, ReadSlotDescriptor(entry), gPartTot);
            } else {
                r.rule = exhausted;
            }
            break;
        case EntType::ET_BAYS:
        case EntType::ET_NEEDBAY:
            r.message = 9;
            if (rc == 4) {
                r.rule = texts_.Say(P::WhyNeedsBay, {ownerPn});
                // gPartTot still includes the entry's own quantity here, because DoEntry divides
                // it out only after an entry succeeds; the details therefore count the units that
                // were asked for.
                r.details = BayDetails(texts_, cfg_, ReadBayDescriptor(entry), gPartTot);
            } else {
                r.rule = exhausted;
            }
            break;
        default:
            return;
    }
    Explain(std::move(r), true);
}

// Recorded as not undone, because a walk stopped by error 14 or 15 keeps the lines written so far.
void PartAdder::ExplainPath(int error, std::string rule, const CatRecord& record) {
    if (refusals_ == nullptr)
        return;
    Refusal r;
    r.message = error;
    r.errorBox = true;
    r.rule = std::move(rule);
    r.record = texts_.Say(P::WhyWalking, {RecordName(texts_, record)});
    r.involved = PathParts();
    Explain(std::move(r), false);
}

int PartAdder::Refuse(int message) {
    Warn(message);
    undo_.DoUndo(2);
    return 4;
}

// The shift by one gives the chosen record, at depth -1, a place at index 0. The clamp keeps
// depths outside the array on its first or last element instead of past its ends.
int16_t& PartAdder::DescrLineAt(int depth) {
    const int i = std::clamp(depth + 1, 0, static_cast<int>(DescrLineNum.size()) - 1);
    return DescrLineNum[static_cast<size_t>(i)];
}

// Fills the whole column, so shorter text leaves nothing of an earlier description and longer text
// is cut at kDescrChars. curline does not move; the caller has to call StepCount to keep the line.
void PartAdder::WriteDescr(std::string_view text) {
    const int line = cfg_.areas().curline;
    if (line < 0 || line >= kMaxLines)
        return;
    char* col = cfg_.Line(line) + kColDescr;
    std::memset(col, ' ', kDescrChars);
    std::memcpy(col, text.data(), std::min<size_t>(text.size(), kDescrChars));
}

int PartAdder::StepCount() {
    WorkAreas& a = cfg_.areas();
    // The test comes after the line's text has been written, so the refused line already has
    // content, and perhaps a price in the total, that must be taken out again.
    if (a.curline >= kUsableLines) {
        // The line being written does not join the configuration: what it added to the total
        // goes again, and the lines from curline on stay blank.
        const int line = std::clamp(a.curline, 0, kMaxLines - 1);
        const char qty = cfg_.Line(line)[kColQty];
        // Lines without a quantity digit, such as headings and texts, added no price. A digit of 3
        // at a line price of 100 takes 300 off the total.
        if (qty >= '1' && qty <= '9') {
            const double added = (qty - '0') * static_cast<double>(pricing_.LinePrice(line));
            pricing_.SetTotPrice(static_cast<float>(pricing_.TotPrice() - added));
        }
        // Must precede BlankLine, because the explanation reads the part number and description
        // from the line.
        ExplainLineLimit(texts_.Say(P::WhyLineLimit, {Num(kUsableLines)}),
                         texts_.Say(P::WhyLineNeeded,
                                    {Num(a.curline + 1),
                                     PartName(texts_, cfg_.ColPartNum(line), cfg_.ColDescr(line))}),
                         false);
        cfg_.BlankLine(line);
        Warn(3);
        return 4;
    }
    ++a.curline;
    // The group's count advances together with curline; AddPart later relies on a count of 0
    // meaning that the choice wrote nothing.
    const int g = a.LastGroup();
    cfg_.SetLineCount(g, static_cast<int16_t>(cfg_.LineCount(g) + 1));
    return 0;
}

// Group headings wait in the queue until an ordinary record follows, so a heading with no part
// below it is never written. The first ordinary record writes the queued headings in order, each
// with its texts, and then its own description.
int PartAdder::DispDescr(const CatRecord& record) {
    if (IsGroupRecord(record)) {
        if (PendingGroups >= kMaxPendingGroups) {
            // The queue has no room: refused like the other limits.
            ExplainLineLimit(
                texts_.Say(P::WhyPendingLimit, {Num(kMaxPendingGroups)}),
                texts_.Say(P::WhyPending, {Num(PendingGroups), RecordName(texts_, record)}), true);
            return Refuse(3);
        }
        PendingPNs[static_cast<size_t>(PendingGroups++)] = record;
        return 0;
    }
    for (int i = 0; i < PendingGroups; ++i) {
        const CatRecord& group = PendingPNs[static_cast<size_t>(i)];
        WriteDescr(group.Descr());
        DescrLineAt(Level + 1) = static_cast<int16_t>(cfg_.areas().curline);
        if (StepCount() > 0)
            return 4;
        for (CatEntry e : group.entries()) {
            if (e.EntType() != Code(EntType::ET_TEXT))
                continue;
            WriteDescr(e.Text());
            if (StepCount() > 0)
                return 4;
        }
    }
    PendingGroups = 0;
    // curline stays on this line, so that CompletePartLine can add the part number, price and
    // quantity before StepCount moves on.
    WriteDescr(record.Descr());
    DescrLineAt(Level + 1) = static_cast<int16_t>(cfg_.areas().curline);
    return 0;
}

// Only the current path is searched, as DoEntry shortens it after each entry. If A includes B and
// C, and both include D, D is accepted twice; if D includes A, error 14 stops the walk. Part
// numbers are compared and copied at the full kPartNumChars width, so PartNum must supply that
// many characters.
int PartAdder::CheckRecursion(const CatRecord& record) {
    const std::string_view pn = record.PartNum();
    for (int i = 0; i < gDupTot && i <= kMaxPathParts; ++i) {
        const auto& onPath = gDupCheck[static_cast<size_t>(i)];
        if (std::string_view(onPath.data(), onPath.size()) == pn) {
            ExplainPath(14, texts_.Say(P::WhyOnPath, {PartName(texts_, pn, "")}), record);
            texts_.ArmMsgText(pn);
            errors_.DoError(14);
            return 8;
        }
    }
    // gDupCheck has ten elements, so a count of 10 leaves no room for the copy below.
    if (gDupTot > kMaxPathParts) {
        ExplainPath(15, texts_.Say(P::WhyPathLimit, {Num(kMaxPathParts)}), record);
        errors_.DoError(15);
        return 8;
    }
    std::copy_n(pn.begin(), kPartNumChars, gDupCheck[static_cast<size_t>(gDupTot)].begin());
    if (++gDupTot > kMaxPathParts) {
        ExplainPath(15,
                    texts_.Say(P::WhyPathNumber,
                               {Num(kMaxPathParts), PartName(texts_, pn, ""), Num(gDupTot)}),
                    record);
        errors_.DoError(15);
        return 8;
    }
    return 0;
}

// Looks at finished lines only, those before curline, including lines this same choice has already
// written.
int PartAdder::ExcludedLine(const CatEntry& entry) const {
    const std::string_view excluded = EntryName7(entry);
    for (int i = 0; i < cfg_.areas().curline && i < kMaxLines; ++i) {
        if (cfg_.ColPartNum(i) == excluded)
            return i;
    }
    return -1;
}

int PartAdder::CrossCheck(const CatEntry& entry) const {
    return ExcludedLine(entry) >= 0 ? 8 : 0;
}

// Counts lines, not quantities. The owner's own line is included, because CompletePartLine has
// stepped past it before its entries are walked: with a maximum of 1 and one earlier line of the
// same part, the new line makes the count 2 and the result 8.
int PartAdder::TestMax(const CatEntry& entry, const CatRecord& owner) const {
    const std::string_view limit = entry.bytes(ent::Payload, 1);
    const unsigned max = limit.empty() ? 0 : static_cast<uint8_t>(limit[0]);
    unsigned count = 0;
    for (int i = 0; i < cfg_.areas().curline && i < kMaxLines; ++i) {
        if (cfg_.ColPartNum(i) == owner.PartNum() && ++count > max)
            return 8;
    }
    return 0;
}

int PartAdder::CompletePartLine(const CatRecord& r, int qty) {
    if (IsGroupRecord(r))
        return 0;
    const int line = cfg_.areas().curline;
    // A part whose number is not displayed gets no part number on its line, so ExcludedLine and
    // TestMax do not find it there. Price and digit must be in place before StepCount, which uses
    // both to correct the total if the line is refused.
    if (fnIsDispPN(r.PartNum()) && line >= 0 && line < kMaxLines) {
        std::memcpy(cfg_.Line(line) + kColPartNum, r.PartNum().data(), kPartNumChars);
        pricing_.GetPrice(r.PartNum(), qty, CurType);
        cfg_.Line(line)[kColQty] = QtyDigit(qty);
    }
    return StepCount() > 0 ? 4 : 0;
}

int PartAdder::WalkEntries(const CatRecord& r) {
    for (CatEntry e : r.entries()) {
        if (const int rc = DoEntry(e, r); rc > 0)
            return rc;
    }
    return 0;
}

// The path check comes first, so a repeated part number stops the walk before a line is written
// for it. The number pushed here is removed by DoEntry, not by this method. A missing record adds
// nothing and counts as success.
int PartAdder::AddRecord(const CatRecord& r, int qty) {
    if (!r)
        return 0;
    if (CheckRecursion(r) > 0)
        return 8;
    if (DispDescr(r) > 0 || CompletePartLine(r, qty) > 0)
        return 4;
    return WalkEntries(r);
}

int PartAdder::AddPart(const CatRecord& s, uint16_t curType) {
    CurType = curType;
    chosen_ = s;
    Level = -1;
    cfg_.UseIdx = 0;
    PendingGroups = 0;
    for (auto& row : UniqueOptions) std::copy_n(kNoGroupsAnswered, kExclGroups, row.begin());
    // The group has to be open before the first line is written, because StepCount adds lines to
    // the last group. When opening fails there is nothing to undo.
    if (cfg_.OpenGroup(CurType) > 0) {
        ExplainLineLimit(texts_.Say(P::WhyChoiceLimit, {Num(kMaxGroups)}), "", false);
        Warn(3);  // 200 choices already: the configuration has no room for another
        return 4;
    }
    if (CurType == Code(RecType::RT_SYSTEM))
        cfg_.StartSystem(s.PartNum());
    if (DispDescr(s) > 0)
        return 4;
    if (CurType == Code(RecType::RT_CAT3)) {
        // A keyboard and language variant shows its description only.
        if (!IsGroupRecord(s) && StepCount() > 0)
            return 4;
    } else if (CompletePartLine(s, 1) > 0) {
        return 4;
    }
    // The chosen record starts the path itself, so an entry further down that leads back to it is
    // caught by CheckRecursion.
    gDupTot = 1;
    std::copy_n(s.PartNum().begin(), kPartNumChars, gDupCheck[0].begin());
    gPartTot = 1;
    if (const int rc = WalkEntries(s); rc > 0)
        return rc;
    const int g = cfg_.areas().LastGroup();
    // A chosen group record with no ordinary part below it ends up here, since its heading was
    // only queued.
    if (cfg_.LineCount(g) == 0) {
        // Nothing was written: the group goes, with any slot or bay its entries made.
        undo_.ReleaseGroup(g);
        cfg_.areas().setLastGroup(static_cast<int16_t>(g - 1));
    }
    return 0;
}

// Multiplies the units by the entry's quantity for everything below it and divides them out
// afterwards: at 2 units, an entry with quantity 3 is walked with 6, and 6 / 3 restores 2.
int PartAdder::DoEntry(const CatEntry& entry, const CatRecord& owner) {
    const int16_t pathLength = gDupTot;
    const uint16_t qty = entry.Qty();
    const int16_t units = gPartTot;
    // 16-bit arithmetic: the product wraps as the counter does (in unsigned, never overflowing
    // int as two promoted 16-bit values may).
    gPartTot = static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint32_t>(static_cast<uint16_t>(gPartTot)) * qty));
    int result = 0;
    ++Level;
    // Entries of the chosen record are at level 0, so levels 0 to 9 pass and level 10 is refused.
    if (Level > kMaxLevel) {
        ExplainPath(15, texts_.Say(P::WhyNesting, {Num(kMaxLevel + 1)}), owner);
        errors_.DoError(15);
        return 8;
    }
    const uint16_t type = entry.EntType();
    // For an ordinary owner this is its description line: DispDescr stored it at Level + 1 while
    // the owner was being added, one level above its entries. A bay or slot taken by the entry is
    // assigned to that line.
    const int16_t occupantLine = DescrLineAt(Level);
    if (IsExclusive(type)) {
        // The first entry of an exclusive group settles the whole group; its other members at this
        // level find the flag set and are passed over.
        if (UniqueOptions[static_cast<size_t>(Level)][type] != '1')
            result = DoExOption(entry, owner);
    } else {
        switch (static_cast<EntType>(type)) {
            case EntType::ET_TEXT:
                // Texts of a group record are written by DispDescr under the heading, so writing
                // them here would repeat them.
                if (!IsGroupRecord(owner)) {
                    WriteDescr(entry.Text());
                    if (StepCount() > 0)
                        return 4;
                }
                break;
            case EntType::ET_OPTION:
                result = DoOption(entry, owner);
                break;
            case EntType::ET_INCLUDE:
                result = AddRecord(entry.Target(), qty);
                break;
            case EntType::ET_EXCLUDES:
                // Only lines written so far are checked, so a part added later in the walk is not
                // seen by this entry.
                if (CrossCheck(entry) > 0) {
                    ExplainEntry(entry, owner, 8);
                    return Refuse(11);
                }
                break;
            case EntType::ET_MAXCOUNT:
                if (TestMax(entry, owner) > 0) {
                    ExplainEntry(entry, owner, 8);
                    return Refuse(12);
                }
                break;
            case EntType::ET_BAYS:
            case EntType::ET_NEEDBAY:
                if (const int rc = bays_.AdjustBays(entry, gPartTot, occupantLine); rc > 0) {
                    ExplainEntry(entry, owner, rc);
                    return Refuse(9);
                }
                break;
            case EntType::ET_SLOTS:
            case EntType::ET_NEEDSLOT:
                if (const int rc = slots_.AdjustSlots(entry, gPartTot, occupantLine); rc > 0) {
                    ExplainEntry(entry, owner, rc);
                    return Refuse(8);
                }
                break;
            default:
                break;
        }
    }
    if (result > 0)
        return result;
    // Clears the answers one level down, so that the next entry at this level starts fresh: two
    // included parts that each have group 1 are both asked about it. Level is at most 9 here, and
    // row 10 is the last one.
    std::copy_n(kNoGroupsAnswered, kExclGroups,
                UniqueOptions[static_cast<size_t>(Level + 1)].begin());
    --Level;
    gDupTot = pathLength;
    // A quantity of 0 would divide by zero; the units before the entry apply again.
    gPartTot = qty == 0 ? units : static_cast<int16_t>(static_cast<uint16_t>(gPartTot) / qty);
    return result;
}

// Follows the same steps as AddRecord, with the question between the path check and the first
// line. A part already on the path thus raises its error without being offered, and after a No the
// pushed number is dropped by DoEntry.
int PartAdder::DoOption(const CatEntry& entry, const CatRecord& owner) {
    const CatRecord r = entry.Target();
    if (!r)
        return 0;
    if (CheckRecursion(r) > 0)
        return 8;
    if (answers_) {
        if (!answers_->TakeOption(owner, r))
            return 0;
    } else {
        CHOOSEOPTIONDLGPROC proc(texts_, prices_, owner, r, CurType, *help_);
        if (ui_.RunDialog(kOptionDialog, proc) != 1)
            return 0;
    }
    if (DispDescr(r) > 0 || CompletePartLine(r, entry.Qty()) > 0)
        return 4;
    return WalkEntries(r);
}

int PartAdder::AnsweredMember(const CatRecord& owner, uint16_t k, ExOptBlock& block) {
    std::vector<CatRecord> members;
    bool required = false;
    // Members without a record are kept in the list, so that a position in it remains valid as
    // SelIndex. An entry of type k + 10 makes an answer compulsory: for group 2 that is type 12.
    for (CatEntry e : owner.entries()) {
        if (e.EntType() == k)
            members.push_back(e.Target());
        else if (e.EntType() == k + 10)
            required = true;
    }
    const int choice = answers_->ChooseMember(owner, k, members, required);
    if (choice == OptionAnswers::kRefuse) {
        Refusal r;
        r.rule = texts_.Say(P::WhyExclusiveGroup, {Num(k), RecordName(texts_, owner)});
        r.record =
            texts_.Say(P::WhyExclusiveEntries, {Num(k), Num(k + 10), RecordName(texts_, owner)});
        for (const CatRecord& m : members)
            if (m)
                r.involved.push_back(texts_.Say(P::WhyMember, {RecordName(texts_, m)}));
        Explain(std::move(r), true);
        undo_.DoUndo(2);
        return 4;
    }
    // Both -1 and a position outside the list count as no choice, and the group adds nothing.
    if (choice < 0 || choice >= static_cast<int>(members.size()))
        return 0;
    block.SelIndex = static_cast<uint16_t>(choice);
    return LocateExOption(block);
}

int PartAdder::DoExOption(const CatEntry& entry, const CatRecord& owner) {
    const uint16_t k = entry.EntType();
    // Set before the question, so that a No also settles the group and its later entries do not
    // ask again.
    UniqueOptions[static_cast<size_t>(Level)][k] = '1';
    ExOptBlock block;
    block.GroupNum = k;
    block.OwnerRec = owner;
    if (answers_) {
        // Only 1 goes on to add the member; 4 passes the refusal up, and other results mean that
        // nothing was taken.
        if (const int rc = AnsweredMember(owner, k, block); rc != 1)
            return rc == 4 ? 4 : 0;
    } else {
        CHOOSEEXOPTIONDLGPROC proc(texts_, prices_, block, CurType, *help_);
        if (ui_.RunDialog(kExOptionDialog, proc) != 1 || LocateExOption(block) == 0)
            return 0;
    }
    // The units below the member stay those of the group's first entry.
    return AddRecord(block.ChosenRec, block.ChosenEntry.Qty());
}

}  // namespace zemo
