/*
 * Builds a configuration from a part list by running the engine's own add operation once for each
 * copy, against a ledger of the copies still owed. While an addition runs, the builder answers the
 * questions about options and groups; an answer given by part number only promises a copy, and the
 * promises are settled from the new lines once the addition has succeeded. All this works on the
 * session's one configuration, which each build clears first. The comparison of base systems
 * repeats such a build for every system. The way back reads the configuration's lines into a list,
 * without the base system and what it includes.
 */
#include "commands/partlistbuild.h"

#include <algorithm>

#include "common/trim.h"
#include "engine/buttons.h"
#include "engine/catrecords.h"
#include "engine/refusal.h"
#include "refdata/vocabulary.h"

namespace zemo {

namespace {

constexpr uint16_t kSystemType = Code(RecType::RT_SYSTEM);
constexpr int kSystemPool = 0;

// A part number as the catalogue holds it: 7 characters, blank padded.
std::string CatalogueKey(std::string_view pn) {
    // "AB12" gets three blanks and "123456789" becomes "1234567", so two listed numbers that agree
    // in their first seven characters share one key.
    std::string k(pn.substr(0, std::min<size_t>(pn.size(), kPartNumChars)));
    k.resize(kPartNumChars, ' ');
    return k;
}

std::string Shown(std::string_view pn) {
    return std::string(TrimPadding(pn));
}

bool HasEntry(const CatRecord& r, EntType type) {
    for (CatEntry e : r.entries())
        if (e.EntType() == Code(type))
            return true;
    return false;
}

// `key` must already be padded as CatalogueKey makes it; a null record matches nothing.
bool SamePart(const CatRecord& r, const std::string& key) {
    return r && r.PartNum() == key;
}

// Whether one of the record's own entries brings part `key`: included, optional, a member.
bool Brings(const CatRecord& r, const std::string& key) {
    // Looks at the record's own entries only. A part that comes through the entries of an included
    // part is not found here.
    for (CatEntry e : r.entries()) {
        const uint16_t t = e.EntType();
        const bool bringing =
            t <= 4 || t == Code(EntType::ET_OPTION) || t == Code(EntType::ET_INCLUDE);
        if (bringing && SamePart(e.Target(), key))
            return true;
    }
    return false;
}

}  // namespace

int FreeResources(const WorkConfig& cfg, uint16_t kind) {
    // Without a group there is no configuration whose resources could be counted.
    if (cfg.areas().LastGroup() < 0)
        return 0;
    int free = 0;
    const int count = std::min(cfg.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i)
        if (cfg.ResKind(i) == kind && cfg.Occupant(i) == kOccupantFree)
            ++free;
    return free;
}

std::vector<CatRecord> PartListBuilder::Systems() const {
    std::vector<CatRecord> out;
    for (CatRecord r : PoolRecords(s_.catalogue(), kSystemPool))
        if (r.RecType() == kSystemType && !TrimPadding(r.PartNum()).empty())
            out.push_back(r);
    return out;
}

CatRecord PartListBuilder::FindSystem(std::string_view pn) const {
    // Padding here lets callers pass the number trimmed, padded or as the list has it.
    const std::string key = CatalogueKey(pn);
    for (CatRecord r : PoolRecords(s_.catalogue(), kSystemPool))
        if (r.RecType() == kSystemType && SamePart(r, key))
            return r;
    return {};
}

CatRecord PartListBuilder::ListedSystem(const PartList& list) const {
    for (const PartListEntry& e : list.entries)
        if (CatRecord r = FindSystem(e.partNumber))
            return r;
    return {};
}

// Walks the categories in button order and returns the first record, or category member, that is
// the part and may be chosen now. The first record that merely brings the part is only remembered,
// and is used when the part itself was met in no category. If it was met but never allowed, the
// refusal says it is not for this system, even when a bringer exists.
std::optional<PartListBuilder::Choice> PartListBuilder::FindChoice(std::string_view pn,
                                                                   std::vector<KindLine>& why) {
    const std::string key = CatalogueKey(pn);
    PartSelection& parts = s_.parts();
    bool known = false;
    std::optional<Choice> bringer;
    for (const int type : kCategoryButtons) {
        if (type == kSystemType)
            continue;
        const int pool = PoolOfCategory(static_cast<uint16_t>(type));
        if (pool < 0)
            continue;
        for (CatRecord r : PoolRecords(s_.catalogue(), pool)) {
            if (r.RecType() != type)
                continue;
            // CatOn is shared state of the parts list: off while a record itself is tested, on
            // while its members are, and off again on each way out. A value left over from a
            // member would carry into the next test.
            parts.CatOn = false;
            const bool listed = parts.ValidPart(r) == 0;
            if (SamePart(r, key)) {
                known = true;
                if (listed)
                    return Choice{r, static_cast<uint16_t>(type), false};
            }
            // Records with a category entry are left out, because their members are offered one by
            // one below.
            if (listed && !bringer && !HasEntry(r, EntType::ET_CATEGORY) && Brings(r, key))
                bringer = Choice{r, static_cast<uint16_t>(type), false, true};
            if (!listed || !HasEntry(r, EntType::ET_CATEGORY))
                continue;
            // A member of a category, as its member list offers it (a namesake may stand in).
            parts.CatOn = true;
            for (CatEntry e : r.entries()) {
                CatRecord member = e.Target();
                if (e.EntType() != Code(EntType::ET_OPTION) || !SamePart(member, key))
                    continue;
                known = true;
                // SearchRest runs only when the member itself is not valid; either success makes
                // it a choice.
                if (parts.ValidPart(member) == 0 || parts.SearchRest(member) == 0) {
                    parts.CatOn = false;
                    return Choice{member, static_cast<uint16_t>(type), true};
                }
            }
            parts.CatOn = false;
        }
    }
    const std::string name = Shown(pn);
    const std::string system = Shown(s_.areas().SysPartNum());
    if (bringer && !known)
        return bringer;
    const Texts& words = s_.texts();
    if (known) {
        Refuse(why, name, words.Say(ProgramText::WhyNotForSystem, {system}));
        return std::nullopt;
    }
    // Not in any list: a part that only comes with another one, or none at all.
    for (int pool = 0; pool < s_.catalogue().poolCount(); ++pool) {
        for (CatRecord r : PoolRecords(s_.catalogue(), pool)) {
            if (!SamePart(r, key))
                continue;
            // The base system category was skipped in the search above, so a listed second system
            // ends up here and gets its own explanation.
            Refuse(why, PartName(words, r.PartNum(), r.Descr()),
                   r.RecType() == kSystemType ? words.Say(ProgramText::WhyOneSystem, {system})
                                              : words.Say(ProgramText::WhyOnlyIncluded));
            return std::nullopt;
        }
    }
    Refuse(why, name, words.Say(ProgramText::WhyNoSuchPart));
    return std::nullopt;
}

void PartListBuilder::Refuse(std::vector<KindLine>& why, const std::string& part,
                             const std::string& rule) const {
    // Appends without clearing, so a caller that wants only these two lines has to empty `why`
    // first.
    why.push_back({LineKind::Refused, s_.texts().Say(ProgramText::WhyRefused, {part})});
    why.push_back({LineKind::Rule, s_.texts().Say(ProgramText::WhyRule, {rule})});
}

// Runs one addition and restores the parts list's state whether it succeeds or not. On success the
// lines it made are counted against the list. On a refusal `why` gets the engine's explanation, or
// a general one if the engine recorded none.
bool PartListBuilder::Choose(const Choice& choice, std::vector<KindLine>& why) {
    Session& s = s_;
    const Texts& words = s.texts();
    if (!s.buttons().IsEnabled(choice.type)) {
        // The category's button is disabled: it takes one choice per configuration.
        Refuse(why, PartName(words, choice.record.PartNum(), choice.record.Descr()),
               words.Say(ProgramText::WhyCategoryTaken, {std::to_string(choice.type)}));
        return false;
    }
    PartSelection& parts = s.parts();
    // GetIdx is given no category, so CurType is set before the call.
    parts.CurType = choice.type;
    parts.GetIdx();
    parts.CatOn = choice.fromCategory;
    // What the parts list does around a choice: the buttons off while it is open, the message
    // line's action, and the buttons as the choices leave them once it closes. The base system
    // is chosen with no list counted open, so that a refusal leaves no incomplete group.
    const bool system = choice.type == kSystemType;
    // Raised and lowered under the same condition, so that the count balances on success and on
    // refusal.
    if (!system)
        ++s.cfg().PartsActive;
    s.undo().ChangeCntls(0);
    s.texts().message.BeginAction();
    // Both values are taken before the addition: the serial tells a new refusal from an older one,
    // and the line number marks where the new lines begin.
    const uint64_t serial = s.refusals().Serial();
    const int firstLine = s.areas().curline;
    // Drops promises that an earlier refused choice may have left; they would otherwise lower what
    // is available now.
    promised_.clear();
    const int rc = s.adder().AddPart(choice.record, choice.type);
    if (!system)
        --s.cfg().PartsActive;
    parts.CatOn = false;
    s.undo().ChangeCntls(1);
    if (!trial_)
        s.info().DispDynam();
    s.cfg().changes.Mark(kChangeListEnd);
    s.window().InvalidatePriceList();
    // A refused choice counts nothing against the list, as the settling happens only here.
    if (rc == 0) {
        CountLinesAgainstList(firstLine, choice.record.PartNum());
        return true;
    }
    if (s.refusals().Serial() != serial && s.refusals().Last())
        why = RefusalText(words, *s.refusals().Last());
    else
        why = {{LineKind::Refused,
                words.Say(ProgramText::WhyRefused,
                          {PartName(words, choice.record.PartNum(), choice.record.Descr())})}};
    return false;
}

// Suppose two copies of B are owed and choosing A takes B as an option. The line of A is skipped,
// the line of B clears the promise and lowers the two to one. Had B's line shown no part number,
// the promise would still stand after the loop and be counted there, so a copy is counted once
// either way.
void PartListBuilder::CountLinesAgainstList(int firstLine, std::string_view chosen) {
    const WorkConfig& cfg = s_.cfg();
    // Parts the list does not name are ignored. The count stops at zero, since a choice may bring
    // more copies than were listed.
    const auto consume = [this](const std::string& pn, int n) {
        if (const auto it = remaining_.find(pn); it != remaining_.end())
            it->second = std::max(0, it->second - n);
    };
    bool chosenSeen = false;
    for (int line = std::max(firstLine, 0); line < std::min<int>(s_.areas().curline, kMaxLines);
         ++line) {
        const std::string pn(cfg.ColPartNum(line));
        // Only the first line with the chosen number is passed over; a further one is a copy that
        // came along and counts.
        if (!chosenSeen && pn == chosen) {
            chosenSeen = true;
            continue;
        }
        if (const auto p = promised_.find(pn); p != promised_.end() && p->second > 0)
            --p->second;
        // The quantity is one character in the line; anything but 1 to 9 counts as a single copy.
        const char q = cfg.Line(line)[kColQty];
        consume(pn, q >= '1' && q <= '9' ? q - '0' : 1);
    }
    // Options and members taken whose lines show no part number (never priced).
    for (const auto& [pn, n] : promised_) consume(pn, n);
    promised_.clear();
}

// Copies owed less those promised in the running addition: with two owed and one promised, one is
// left. This keeps one addition from promising the same copy twice.
int PartListBuilder::Available(const std::string& pn) const {
    const auto r = remaining_.find(pn);
    const auto p = promised_.find(pn);
    return (r == remaining_.end() ? 0 : r->second) - (p == promised_.end() ? 0 : p->second);
}

bool PartListBuilder::TakeByDescription(const CatRecord& r) {
    // Limited to parts for which fnIsDispPN gives 0, as others are matched by their number.
    if (!r || fnIsDispPN(r.PartNum()) != 0)
        return false;
    const auto it = std::find(descriptions_.begin(), descriptions_.end(), TrimPadding(r.Descr()));
    if (it == descriptions_.end())
        return false;
    // A description serves once, so two such parts need two description lines in the list.
    descriptions_.erase(it);
    return true;
}

// Asked while AddPart runs. A match by number is only promised, because the new lines decide later
// what is counted; false declines the option.
bool PartListBuilder::TakeOption(const CatRecord& /*owner*/, const CatRecord& option) {
    const std::string pn(option.PartNum());
    if (Available(pn) <= 0)
        return TakeByDescription(option);
    ++promised_[pn];
    return true;
}

// Tries all members by number before any by description, so a part named in the list wins over a
// matching text. The result is the index in `members`, null records included; -1 declines the
// group.
int PartListBuilder::ChooseMember(const CatRecord& /*owner*/, int /*group*/,
                                  const std::vector<CatRecord>& members, bool required) {
    for (size_t i = 0; i < members.size(); ++i) {
        if (!members[i])
            continue;
        const std::string pn(members[i].PartNum());
        if (Available(pn) > 0) {
            ++promised_[pn];
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < members.size(); ++i)
        if (TakeByDescription(members[i]))
            return static_cast<int>(i);
    return required ? kRefuse : -1;
}

// Works through the list with `remaining_` as the ledger. If the list holds A and B and choosing A
// brings B, B's count has fallen to zero by its turn and it is not added again.
BuildOutcome PartListBuilder::Build(const PartList& list, const CatRecord& system,
                                    bool firstRefusalOnly, bool skipListedSystems) {
    Session& s = s_;
    BuildOutcome out;
    remaining_.clear();
    // Adds instead of assigning, because entries with different text may share a key once cut to
    // seven characters.
    for (const PartListEntry& e : list.entries)
        remaining_[CatalogueKey(e.partNumber)] += e.quantity;
    descriptions_ = list.descriptions;
    trial_ = firstRefusalOnly;
    s.undo().DoClear();
    s.cfg().changes.Mark(kChangeListEnd);
    // A null system still leaves the configuration cleared; the outcome then has no system and no
    // refusals.
    if (!system)
        return out;
    out.system = Shown(system.PartNum());
    const std::string systemKey(system.PartNum());
    // One listed copy is used up by the system itself. A second copy stays owed and goes through
    // the loop below like any other part.
    if (auto it = remaining_.find(systemKey); it != remaining_.end() && it->second > 0)
        --it->second;

    // Set before the system is chosen, so that its own options are answered from the list too. The
    // engine holds a pointer to this builder, so it has to be withdrawn before the builder goes
    // away.
    s.adder().SetOptionAnswers(this);
    std::vector<KindLine> why;
    out.systemAdded = Choose({system, kSystemType, false}, why);
    if (!out.systemAdded) {
        out.refusals.push_back({out.system, 1, 1, why});
        // From here on `why` is the reason copied for each later part, as nothing can be added
        // without a system.
        why = {{LineKind::Refused, s.texts().Say(ProgramText::WhySystemRefused, {out.system})}};
    }
    for (const PartListEntry& e : list.entries) {
        if (firstRefusalOnly && !out.refusals.empty())
            break;
        const std::string key = CatalogueKey(e.partNumber);
        // A reference into the ledger, so what Choose counts off shows in the loop condition at
        // once. Map references stay valid when other keys are added.
        int& left = remaining_[key];
        if (skipListedSystems && FindSystem(key)) {
            left = 0;
            continue;
        }
        while (left > 0) {
            // Counted off before the choice, because the settling skips the chosen part's own
            // line.
            --left;
            std::vector<KindLine> reason = why;
            std::optional<Choice> choice;
            bool added = false;
            if (out.systemAdded && (choice = FindChoice(key, reason))) {
                // A record that brings the part is chosen for it: the part itself then counts
                // against the list as what the choice brought.
                if (choice->bringsIt)
                    ++left;
                const int before = left;
                added = Choose(*choice, reason);
                // An unchanged count means that no line or promise of the addition was the wanted
                // part.
                if (added && choice->bringsIt && left == before) {
                    // It did not bring it after all (another member was taken).
                    --left;
                    reason.clear();
                    Refuse(reason, Shown(key),
                           s.texts().Say(ProgramText::WhyNotBrought,
                                         {PartName(s.texts(), choice->record.PartNum(),
                                                   choice->record.Descr())}));
                    added = false;
                }
            }
            if (added)
                continue;
            // For a part chosen directly with quantity 3 whose second copy is refused, `left` is 1
            // at this point and 2 are reported as not added. Setting it to zero then stops further
            // tries of the same part.
            out.refusals.push_back({Shown(key), left + 1, e.quantity, reason});
            left = 0;
        }
    }
    s.adder().SetOptionAnswers(nullptr);
    if (trial_)
        s.texts().message.DropWaiting();
    return out;
}

// Each build clears the one before, so a row's total and free resources have to be read before the
// next system is tried. Where a part was refused, they describe the configuration as far as it
// got.
std::vector<FitRow> FitSystems(Session& session, const PartList& list) {
    PartListBuilder builder(session);
    std::vector<FitRow> rows;
    for (const CatRecord& system : builder.Systems()) {
        BuildOutcome o = builder.Build(list, system, true, true);
        FitRow row;
        row.system = o.system;
        row.description = std::string(TrimPadding(system.Descr()));
        // Settled before the first refusal is moved out of the outcome.
        row.fits = o.systemAdded && o.refusals.empty();
        if (!o.refusals.empty())
            row.refusal = std::move(o.refusals.front());
        const WorkConfig& cfg = session.cfg();
        // The session's price is multiplied by the number of systems: three systems at 1000 give
        // 3000.
        row.total = static_cast<float>(session.areas().NumSystems()) * session.TotPrice();
        const ListCell total = session.list().TotalCell();
        row.totalText = total.text;
        row.totalNumber = total.number;
        row.freeSlots = FreeResources(cfg, kResSlot);
        row.freeBays = FreeResources(cfg, kResBay);
        rows.push_back(std::move(row));
    }
    // Those that fit, cheapest first; the others after them, in catalogue order.
    std::stable_sort(rows.begin(), rows.end(), [](const FitRow& a, const FitRow& b) {
        if (a.fits != b.fits)
            return a.fits;
        // Two systems that do not fit compare as equal, as do equal totals, and the stable sort
        // then keeps their catalogue order.
        return a.fits && a.total < b.total;
    });
    return rows;
}

namespace {

// The part numbers that `r` includes, and those its includes include (a few levels deep).
void CollectIncluded(const CatRecord& r, std::vector<std::string>& out, int depth) {
    // The depth limit ends the recursion even if records include each other.
    if (!r || depth > kMaxLevel)
        return;
    for (CatEntry e : r.entries()) {
        if (e.EntType() != Code(EntType::ET_INCLUDE))
            continue;
        const CatRecord t = e.Target();
        if (!t)
            continue;
        // A part included twice is entered twice; the caller relies on one entry for each
        // inclusion.
        out.emplace_back(t.PartNum());
        CollectIncluded(t, out, depth + 1);
    }
}

}  // namespace

// The never-priced option or member of `owner` whose description a line without a part number
// shows (a diskette format taken with an operating system); empty when there is none.
std::string UnshownMember(const CatRecord& owner, std::string_view descr) {
    // The description is compared untrimmed, so `descr` must carry the same padding as the record.
    // The first matching entry wins.
    if (!owner)
        return {};
    for (CatEntry e : owner.entries()) {
        const uint16_t t = e.EntType();
        const CatRecord m = e.Target();
        if ((t <= 4 || t == Code(EntType::ET_OPTION)) && m && fnIsDispPN(m.PartNum()) == 0 &&
            m.Descr() == descr)
            return std::string(m.PartNum());
    }
    return {};
}

// The record of the part chosen in the group of `line`.
CatRecord ChosenRecord(Session& session, int line) {
    // The group's first line holds the chosen part, and the group's type leads to the pool to
    // search. The result is null without a group, a pool or a part number.
    const WorkConfig& cfg = session.cfg();
    const int group = cfg.GroupOfLine(line);
    if (group < 0)
        return {};
    const std::string pn(cfg.ColPartNum(cfg.FirstLine(group)));
    const int pool = PoolOfCategory(cfg.GroupType(group));
    if (pool < 0 || TrimPadding(pn).empty())
        return {};
    for (CatRecord r : PoolRecords(session.catalogue(), pool))
        if (r.PartNum() == pn)
            return r;
    return {};
}

// Reads the lines back in order and joins equal part numbers into one entry that keeps its first
// line.
PartList ConfigurationParts(Session& session) {
    const WorkConfig& cfg = session.cfg();
    PartListBuilder builder(session);
    std::vector<std::string> brought;
    CollectIncluded(builder.FindSystem(session.areas().SysPartNum()), brought, 0);
    PartList list;
    const int lines = std::clamp<int>(session.areas().curline, 0, kMaxLines);
    // With no group the value is -1, which no line equals.
    const int systemLine = cfg.areas().LastGroup() >= 0 ? cfg.FirstLine(0) : -1;
    for (int line = 0; line < lines; ++line) {
        std::string pn(cfg.ColPartNum(line));
        // A line without a number may still stand for a real part; the record chosen in its group
        // is asked for the member with that description.
        if (TrimPadding(pn).empty())
            pn = UnshownMember(ChosenRecord(session, line), cfg.ColDescr(line));
        if (line == systemLine || TrimPadding(pn).empty())
            continue;
        // Only the base system's own group is checked. The same part chosen in another group was
        // asked for separately and stays in the list. If the system includes a part once and its
        // group shows two lines of it, the first is dropped and the second kept.
        if (cfg.GroupOfLine(line) == 0) {
            const auto it = std::find(brought.begin(), brought.end(), pn);
            if (it != brought.end()) {
                brought.erase(it);  // one line for each inclusion
                continue;
            }
        }
        const char q = cfg.Line(line)[kColQty];
        const int quantity = q >= '1' && q <= '9' ? q - '0' : 1;
        // `pn` is padded while the entries hold trimmed numbers, so each is padded again for the
        // comparison.
        auto known =
            std::find_if(list.entries.begin(), list.entries.end(),
                         [&](const PartListEntry& e) { return CatalogueKey(e.partNumber) == pn; });
        if (known != list.entries.end())
            known->quantity += quantity;
        else
            list.entries.push_back({std::string(TrimPadding(pn)), quantity, line + 1});
    }
    return list;
}

}  // namespace zemo
