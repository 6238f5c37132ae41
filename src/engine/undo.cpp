/*
 * Takes groups back out of the configuration: the last one (DoUndo), a marked one (DeleteLines) or
 * all of them (DoClear). ReleaseGroup walks a group's recorded uses backwards, freeing what it
 * took and removing what it created, while Removals collects the index shifts so that the other
 * groups' uses are rewritten in one pass. A marked group goes through UpdEnv, which refuses it
 * when a later group holds something it created; only after that do the lines move up. Refusals
 * show a message and, when a log is set, may leave an explanation there.
 */
#include "engine/undo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zemo {

namespace {

// The quantity column read as a number ("%d" over its three columns), 0 when it holds none.
int LineQuantity(const char* line) {
    const char* p = line + kColQty;
    // The scan must stop at the price column, or digits of the price could run on from the
    // quantity. Blanks, one sign and then digits are read: " 12" gives 12, "-3 " gives -3.
    const char* end = line + kColPrice;
    while (p < end && *p == ' ') ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    int value = 0;
    bool any = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        any = true;
    }
    if (!any)
        return 0;
    return negative ? -value : value;
}

}  // namespace

// The resource records removed one after the other, each at its index of the moment, and the
// renumbering that makes of an index from before them all: an index above a removed record
// moves down by one at each removal that moved later records (the last record's removal
// renumbers nothing, as an Undo's usually are).
class Removals {
  public:
    // The map starts as the identity: before any removal each index stands for itself.
    explicit Removals(int lastRes) : lastRes_(lastRes) {
        for (int v = 0; v <= lastRes_ && v < kMaxResources; ++v)
            map_[static_cast<size_t>(v)] = static_cast<uint16_t>(v);
    }
    // `index` is the record's position at the time of its removal. With records 0 to 4, removing 1
    // and then 2 turns the map 0,1,2,3,4 into 0,1,1,2,3 and then 0,1,1,2,2, so what was record 4
    // is now found at 2.
    void Removed(int index, uint16_t kind, bool movedLater) {
        ++removals_;
        lastKind_ = kind;
        // Taking the last record away shifts nothing, so the map stays as it is and only the count
        // of removals and the kind are noted.
        if (!movedLater)
            return;
        ++count_;
        // The indices that name records above it are a tail of the map (it only grows).
        for (int v = std::min(lastRes_, kMaxResources - 1); v >= 0; --v) {
            uint16_t& m = map_[static_cast<size_t>(v)];
            if (m <= index)
                break;
            --m;
        }
    }
    uint16_t Map(uint16_t index) const {
        if (count_ == 0)
            return index;
        // Beyond the records of the start every removal was below it.
        if (index > lastRes_ || index >= kMaxResources)
            return static_cast<uint16_t>(index - count_);
        return map_[index];
    }
    // Removals that moved later records, and all removals.
    int count() const { return count_; }
    int removals() const { return removals_; }
    // The kind of the record removed last.
    uint16_t lastKind() const { return lastKind_; }

  private:
    // The last index at the start. It is not lowered by removals, because the map is keyed by
    // starting indices.
    int lastRes_;
    int count_ = 0;
    int removals_ = 0;
    // Means something only once a removal has been noted; RebuildWindows checks that before
    // reading it.
    uint16_t lastKind_ = 0;
    // Index at the start to index now.
    std::array<uint16_t, kMaxResources> map_{};
};

void Undo::DeleteResource(int index) {
    // Read before the removal, which lowers LastRes; the map needs the range from before.
    const int before = cfg_.areas().LastRes();
    Removals removed(before);
    // The -1 stands for no group: no uses are moved during the removal, so RenumberUses below must
    // leave no group out.
    RemoveResource(index, -1, removed);
    RenumberUses(removed, -1);
    RebuildWindows(removed);
}

void Undo::RenumberUses(const Removals& removed, int exceptGroup) {
    if (removed.count() == 0)
        return;
    const int lastGroup = std::min<int>(cfg_.areas().LastGroup(), kMaxGroups - 1);
    for (int g = 0; g <= lastGroup; ++g) {
        // This group's uses were already moved one removal at a time in RemoveResource; mapping
        // them again would shift them twice.
        if (g == exceptGroup)
            continue;
        for (int u = 0; u < kMaxUses; ++u) {
            ResUse use = cfg_.Use(g, u);
            // An empty use is skipped rather than taken as the end, so gaps in a group's uses do
            // no harm.
            if (use.UseKind == kUseNone)
                continue;
            const uint16_t moved = removed.Map(use.ResIdx);
            if (moved != use.ResIdx) {
                use.ResIdx = moved;
                cfg_.SetUse(g, u, use);
            }
        }
    }
}

void Undo::RebuildWindows(const Removals& removed) {
    // Freeing taken slots and bays removes no record, so a group that only took some causes no
    // rebuild here.
    if (removed.removals() == 0)
        return;
    // When both windows lose their last resource, each shows its message as it closes; the
    // one that went empty last speaks last.
    const bool slotsLast = removed.lastKind() == kResSlot && cfg_.CountKind(kResBay) == 0;
    if (slotsLast) {
        windows_.RebuildBays();
        windows_.RebuildSlots();
    } else {
        windows_.RebuildSlots();
        windows_.RebuildBays();
    }
}

void Undo::RemoveResource(int index, int ownGroup, Removals& removed) {
    WorkAreas& a = cfg_.areas();
    const int last = a.LastRes();
    // An index outside the records changes nothing and is not noted in `removed`, so no
    // renumbering follows from it.
    if (index < 0 || index > last || last >= kMaxResources)
        return;

    // Its label goes, and the later labels with their occupants move down.
    const uint16_t occupant = cfg_.Occupant(index);
    const int labels = a.LabelCount();
    if (occupant >= kLabelOccupant && occupant - kLabelOccupant < labels) {
        const int k = occupant - kLabelOccupant;
        if (k < labels - 1) {
            // The ranges overlap, which calls for memmove. With labels A, B, C and k = 1, C moves
            // into B's place.
            std::memmove(a.ptrFac() + k * kLabelBytes, a.ptrFac() + (k + 1) * kLabelBytes,
                         static_cast<size_t>(labels - 1 - k) * kLabelBytes);
            for (int i = 0; i <= last; ++i) {
                const uint16_t o = cfg_.Occupant(i);
                // Occupants naming a later label follow it down by one: in that case base + 2
                // becomes base + 1. The record being removed still names label k and is left as it
                // is, since it goes below.
                if (o > kLabelOccupant + k)
                    cfg_.SetOccupant(i, static_cast<uint16_t>(o - 1));
            }
        }
        cfg_.SetLabel(labels - 1, {});
        a.setLabelCount(static_cast<int16_t>(labels - 1));
    }

    // The later records move down, and so does every use that names one of them: those of
    // the group being released now (it reads them next), the others' once after all removals.
    const uint16_t kind = cfg_.ResKind(index);
    // The kind was read above because this move puts the next record at `index`. Removing 1 of
    // records 0 to 4 moves three records.
    if (index < last) {
        std::memmove(cfg_.Res(index), cfg_.Res(index + 1),
                     static_cast<size_t>(last - index) * kResBytes);
        // A negative group comes from DeleteResource and has no uses to move here.
        if (ownGroup >= 0 && ownGroup <= std::min<int>(a.LastGroup(), kMaxGroups - 1)) {
            for (int u = 0; u < kMaxUses; ++u) {
                ResUse use = cfg_.Use(ownGroup, u);
                if (use.UseKind != kUseNone && use.ResIdx > index) {
                    --use.ResIdx;
                    cfg_.SetUse(ownGroup, u, use);
                }
            }
        }
    }
    // The record freed at the end keeps its bytes: a slot created there later takes only its
    // 15 descriptor bytes and keeps the last 3, and saved files carry them.
    a.setLastRes(static_cast<int16_t>(last - 1));
    removed.Removed(index, kind, index < last);
}

void Undo::ReleaseGroup(int g) {
    WorkAreas& a = cfg_.areas();
    Removals removed(a.LastRes());
    // Backwards, so that what the group recorded last is undone first. A resource it created and
    // then took is freed before its record goes; forwards, the later use would by then name
    // another record. Newer records also tend to go before older ones, which saves moves.
    for (int u = kMaxUses - 1; u >= 0; --u) {
        const ResUse use = cfg_.Use(g, u);
        // LastRes is read anew each time because removals in this loop lower it.
        if (use.UseKind == kUseNone || use.ResIdx > a.LastRes())
            continue;
        const int idx = use.ResIdx;
        // Read before the record can be removed, as another may stand at `idx` afterwards.
        const bool slot = cfg_.ResKind(idx) == kResSlot;
        if (use.UseKind == kUseTaken) {
            cfg_.SetOccupant(idx, kOccupantFree);
            if (slot) {
                a.setFreeSlots(static_cast<int16_t>(a.FreeSlots() + 1));
                cfg_.changes.Mark(kChangeSlots);
            } else {
                cfg_.changes.Mark(kChangeBays);
            }
        } else if (use.UseKind == kUseCreated) {
            // A created slot is taken off the free count only if it is free now; an occupied one
            // is not part of that count.
            if (slot && cfg_.Occupant(idx) == kOccupantFree)
                a.setFreeSlots(static_cast<int16_t>(a.FreeSlots() - 1));
            // Passing the group lets its uses still to be visited follow the move at once, as this
            // loop reads them next.
            RemoveResource(idx, g, removed);
        }
    }
    // The other groups come after the loop, in one pass over the combined shifts of all removals.
    RenumberUses(removed, g);
    RebuildWindows(removed);
}

std::string Undo::GroupName(int g) const {
    return texts_.Say(ProgramText::WhyChoice,
                      {std::to_string(g + 1), LineName(texts_, cfg_, cfg_.FirstLine(g))});
}

void Undo::Explain(int message, int g, std::string rule, std::vector<std::string> involved) {
    // Without a log no texts are built; the message line is the caller's business either way.
    if (refusals_ == nullptr)
        return;
    Refusal r;
    r.message = message;
    r.part = GroupName(g);
    r.rule = std::move(rule);
    r.involved = std::move(involved);
    refusals_->Record(std::move(r));
}

int Undo::DoUndo(int reason) {
    WorkAreas& a = cfg_.areas();
    const int last = a.LastGroup();
    if (last == 0) {
        // While PartsActive is above zero the first group stays. Only reason 1 leaves an
        // explanation, the message appears for any reason, and the return value is 0 in both
        // outcomes.
        if (cfg_.PartsActive > 0) {
            if (reason == 1)
                Explain(undomsg::kSystemStaysWhileListOpen, 0,
                        texts_.Say(ProgramText::WhySystemStays), {});
            texts_.ZEMOGetMessage(undomsg::kSystemStaysWhileListOpen);
            return 0;
        }
        DoClear();
        return 0;
    }
    if (last > 0 && last < kMaxGroups) {
        ReleaseGroup(last);
        float total = pricing_.TotPrice();
        while (cfg_.LineCount(last) > 0 && a.curline > 0) {
            const int line = --a.curline;
            const float price = pricing_.LinePrice(line);
            // The quantity is read out of the line's text, so this has to come before BlankLine. A
            // quantity of 3 at 100 takes 300 off the total.
            const int quantity = LineQuantity(cfg_.Line(line));
            total = total - static_cast<float>(quantity) * price;
            cfg_.BlankLine(line);
            cfg_.SetLineCount(last, static_cast<int16_t>(cfg_.LineCount(last) - 1));
        }
        pricing_.SetTotPrice(total);
        if (cfg_.PartsActive == 0)
            ValidButtons(buttons_, cfg_.GroupType(last), 0);
        a.setLastGroup(static_cast<int16_t>(last - 1));
    }
    // Reached with a negative group only when there was none to begin with: group 0 returned
    // above, and undoing a later one leaves at least group 0.
    if (a.LastGroup() < 0) {
        cfg_.dSlots = {' ', ' ', 0};
        a.setFreeSlots(-1);
    }
    cfg_.changes.Mark(kChangeListEnd);
    return 0;
}

void Undo::DoClear() {
    WorkAreas& a = cfg_.areas();
    // All kMaxLines lines are blanked, not just those below curline.
    for (int i = 0; i < kMaxLines; ++i) cfg_.BlankLine(i);
    pricing_.SetTotPrice(0.0f);
    a.curline = 0;
    // -1 means no group, which ChangeCntls and DoUndo test for.
    a.setLastGroup(-1);
    a.setFreeSlots(-1);
    a.setLabelCount(0);
    cfg_.dSlots = {' ', ' ', 0};
    std::memset(a.ptrFac(), ' ', size_t{kMaxLabels} * kLabelBytes);
    if (windows_.SlotsWindowOpen())
        windows_.ExitSlots();
    if (windows_.BaysWindowOpen())
        windows_.ExitBays();
    ValidButtons(buttons_, 300, 0);
    windows_.InvalidatePriceList();
}

void Undo::MarkLines(int wLine) {
    const int lastGroup = std::min<int>(cfg_.areas().LastGroup(), kMaxGroups - 1);
    int first = 0;
    bool toggled = false;
    for (int g = 0; g <= lastGroup; ++g) {
        const int n = cfg_.LineCount(g);
        bool mark = false;
        if (!toggled && first + n > wLine) {
            mark = !cfg_.IsMarked(first);
            toggled = true;
        }
        for (int i = first; i < first + n && i < kMaxLines; ++i) cfg_.SetMarked(i, mark);
        // A negative count must not move the start of the next group backwards.
        first += std::max(n, 0);
    }
}

bool Undo::MarkNextGroup(int direction) {
    const int lastGroup = std::min<int>(cfg_.areas().LastGroup(), kMaxGroups - 1);
    std::vector<int> firsts;  // the first line of every group that has lines
    int marked = -1;
    int first = 0;
    for (int g = 0; g <= lastGroup; ++g) {
        const int n = cfg_.LineCount(g);
        if (n > 0 && first < kMaxLines) {
            // Stored as a position in `firsts`, not as a group number, so groups without lines are
            // stepped over when moving on.
            if (cfg_.IsMarked(first))
                marked = static_cast<int>(firsts.size());
            firsts.push_back(first);
        }
        first += std::max(n, 0);
    }
    if (firsts.empty())
        return false;
    const int count = static_cast<int>(firsts.size());
    // With nothing marked, a positive direction starts at the first group and any other at the
    // last. Past either end the function returns false and the mark stays: of 3 groups with the
    // last marked, 2 + 1 is out of range.
    const int target = marked < 0 ? (direction > 0 ? 0 : count - 1) : marked + direction;
    if (target < 0 || target >= count)
        return false;
    // MarkLines toggles, but for a nonzero direction the target is not the group found marked, so
    // it ends up marked.
    MarkLines(firsts[static_cast<size_t>(target)]);
    return true;
}

int Undo::DeleteLines() {
    WorkAreas& a = cfg_.areas();
    const int lastGroup = std::min<int>(a.LastGroup(), kMaxGroups - 1);
    int g = -1;
    int first = 0;
    for (int i = 0; i <= lastGroup; ++i) {
        // The search ends at the first marked group, with `first` at its first line. The function
        // returns 2 when none is marked, 4 on a refusal and 0 when done.
        if (cfg_.LineCount(i) > 0 && cfg_.IsMarked(first)) {
            g = i;
            break;
        }
        first += std::max<int>(cfg_.LineCount(i), 0);
    }
    if (g < 0)
        return 2;
    if (g == 0) {
        // The first group can go only when it is the last one left and PartsActive is zero; the
        // later groups are named in the explanation.
        if (lastGroup > 0 || cfg_.PartsActive > 0) {
            std::vector<std::string> others;
            for (int h = 1; h <= lastGroup; ++h) others.push_back(GroupName(h));
            Explain(undomsg::kSystemGroupStays, 0,
                    texts_.Say(lastGroup > 0 ? ProgramText::WhySystemGoesLast
                                             : ProgramText::WhySystemNotDeleted),
                    std::move(others));
            texts_.ZEMOGetMessage(undomsg::kSystemGroupStays);
            return 4;
        }
        DoClear();
        return 0;
    }
    // Taken before UpdEnv, after which `g` no longer stands for this group.
    const int n = cfg_.LineCount(g);
    // Must come before the lines move, as a refusal has to leave them where they are.
    if (UpdEnv(g, first, n) != 0)
        return 4;
    const int end = std::min(a.curline, kMaxLines);
    for (int i = first + n; i < end; ++i) std::memcpy(cfg_.Line(i - n), cfg_.Line(i), kLineChars);
    for (int i = first; i < first + n; ++i) cfg_.SetMarked(i, false);
    for (int i = std::max(end - n, first); i < end; ++i) cfg_.BlankLine(i);
    a.curline = std::max(end - n, first);
    return 0;
}

namespace {

// The number of resource records of `kind` before record `index`.
int CountBefore(const WorkConfig& cfg, uint16_t kind, int index) {
    int n = 0;
    // Record `index` itself is not counted, so the result is its 0-based number among its kind;
    // CheckDel adds 1 to show it.
    for (int i = 0; i < index && i < kMaxResources; ++i) n += cfg.ResKind(i) == kind ? 1 : 0;
    return n;
}

}  // namespace

int Undo::CheckDel(int g) {
    const int lastGroup = std::min<int>(cfg_.areas().LastGroup(), kMaxGroups - 1);
    // What group g created, sorted, against every later group's taken uses in one pass.
    std::array<uint16_t, kMaxUses> created{};
    size_t n = 0;
    for (int u = 0; u < kMaxUses; ++u) {
        const ResUse use = cfg_.Use(g, u);
        if (use.UseKind == kUseCreated)
            created[n++] = use.ResIdx;
    }
    if (n == 0)
        return 0;
    // Only the n entries filled in are sorted and searched; the zeros behind them would otherwise
    // pass for record 0.
    std::sort(created.begin(), created.begin() + static_cast<std::ptrdiff_t>(n));
    // The group's own uses do not stand in its way, so the search starts at the next group and
    // ends at the first conflict.
    for (int h = g + 1; h <= lastGroup; ++h) {
        for (int v = 0; v < kMaxUses; ++v) {
            const ResUse taken = cfg_.Use(h, v);
            if (taken.UseKind == kUseTaken &&
                std::binary_search(created.begin(),
                                   created.begin() + static_cast<std::ptrdiff_t>(n),
                                   taken.ResIdx)) {
                const bool slot = cfg_.ResKind(taken.ResIdx) == kResSlot;
                const int number = CountBefore(cfg_, cfg_.ResKind(taken.ResIdx), taken.ResIdx);
                Explain(undomsg::kCreatedResourceTaken, g, texts_.Say(ProgramText::WhyCreatedTaken),
                        {texts_.Say(slot ? ProgramText::WhySlotTakenBy : ProgramText::WhyBayTakenBy,
                                    {std::to_string(number + 1),
                                     OccupantName(texts_, cfg_, cfg_.Occupant(taken.ResIdx)),
                                     std::to_string(h + 1)})});
                texts_.ZEMOGetMessage(undomsg::kCreatedResourceTaken);
                return 4;
            }
        }
    }
    return 0;
}

int Undo::UpdEnv(int g, int firstLine, int lineCount) {
    WorkAreas& a = cfg_.areas();
    const int lastGroup = a.LastGroup();
    if (g < 0 || g > lastGroup || lastGroup >= kMaxGroups)
        return 4;
    // Checked before anything is changed, so a refusal leaves the configuration whole.
    if (CheckDel(g) != 0)
        return 4;
    ReleaseGroup(g);
    // The group's type has to be read before the move below puts the next group in its place.
    if (cfg_.PartsActive == 0)
        ValidButtons(buttons_, cfg_.GroupType(g), 0);
    // With groups 0 to 4 and g = 1, three groups move down; the last place is then zeroed so that
    // no copy of group 4 remains there.
    if (g < lastGroup)
        std::memmove(a.ptrUdo() + g * kGroupBytes, a.ptrUdo() + (g + 1) * kGroupBytes,
                     static_cast<size_t>(lastGroup - g) * kGroupBytes);
    std::memset(a.ptrUdo() + lastGroup * kGroupBytes, 0, kGroupBytes);
    const int count = std::min(cfg_.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i) {
        const uint16_t o = cfg_.Occupant(i);
        if (o < kLabelOccupant && o > firstLine)
            cfg_.SetOccupant(i, static_cast<uint16_t>(o - lineCount));
    }
    // Lowered only now, because the renumbering in ReleaseGroup runs up to LastGroup and would
    // otherwise pass over the last group.
    a.setLastGroup(static_cast<int16_t>(lastGroup - 1));
    cfg_.changes.Mark(kChangeListEnd);
    return 0;
}

void Undo::ChangeCntls(int enable) {
    if (enable == 0) {
        for (int b : kCategoryButtons) buttons_.Enable(b, false);
        buttons_.EnableMenuItem(kCmdGetConfig, false);
        buttons_.EnableMenuItem(kCmdClear, false);
        return;
    }
    const int lastGroup = std::min<int>(cfg_.areas().LastGroup(), kMaxGroups - 1);
    if (lastGroup < 0) {
        ValidButtons(buttons_, 300, 0);
    } else {
        // ValidButtons is called for each group from the first on, so the buttons reflect the
        // whole list and not just the latest choice.
        for (int g = 0; g <= lastGroup; ++g) ValidButtons(buttons_, cfg_.GroupType(g), 1);
    }
    buttons_.EnableMenuItem(kCmdGetConfig, true);
    buttons_.EnableMenuItem(kCmdClear, true);
}

}  // namespace zemo
