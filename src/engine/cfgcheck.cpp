/*
 * Replays a loaded configuration against an index of the catalogue and collects what no longer
 * fits as findings. ConfigurationCheck keeps the index and one scratch work area between calls,
 * while a Checker lives for a single configuration. Run first resolves lines to records, and the
 * later passes read those records: first the limits, then the slots and bays, which are rebuilt in
 * the scratch area so that the caller's configuration is only read. The resource pass needs a base
 * system that still has a record. The findings are sorted by line at the end.
 */
#include "engine/cfgcheck.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "common/charset.h"
#include "engine/bays.h"
#include "engine/catrecords.h"
#include "engine/enginewindows.h"
#include "engine/refusal.h"
#include "engine/slots.h"
#include "pricing/numscan.h"
#include "refdata/records.h"

namespace zemo {

namespace {

constexpr int kEnginePools = 8;
// The record type that the first line of group 0 must resolve to; Find passes over other types
// there.
constexpr uint16_t kSystemType = 300;

// An empty string counts as blank too, since nothing other than a space is found in it.
bool IsBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// The catalogue's records by part number, and the records that make description-only lines
// (pseudo parts, the choices of button 3) by description; each in pool order.
class RecordIndex {
  public:
    // The pool order matters beyond tidiness: when no candidate is valid, Checker::Find keeps the
    // first one indexed.
    explicit RecordIndex(const Catalogue& cat) {
        for (int pool = 0; pool < kEnginePools; ++pool) {
            for (CatRecord r : PoolRecords(cat, pool)) {
                const uint16_t type = r.RecType();
                if (type == Code(RecType::RT_GROUP) || type == Code(RecType::RT_SYSGROUP))
                    continue;
                byPart_[std::string(r.PartNum())].push_back(r);
                if (fnIsDispPN(r.PartNum()) == 0 || type == Code(RecType::RT_CAT3))
                    byDescr_[std::string(r.Descr())].push_back(r);
            }
        }
    }
    const std::vector<CatRecord>& ByPart(std::string_view pn) const { return Find(byPart_, pn); }
    const std::vector<CatRecord>& ByDescr(std::string_view d) const { return Find(byDescr_, d); }

  private:
    using Map = std::map<std::string, std::vector<CatRecord>, std::less<>>;
    // A miss returns a shared empty vector, so callers can hold the result by reference and loop
    // over it without a null test.
    static const std::vector<CatRecord>& Find(const Map& m, std::string_view key) {
        static const std::vector<CatRecord> kNone;
        const auto it = m.find(key);
        return it == m.end() ? kNone : it->second;
    }
    Map byPart_, byDescr_;
};

// What the check knows of one line.
struct LineRecord {
    // Set without `valid` when candidates exist but none passes the validity rule; the limits and
    // resources are still checked with it.
    CatRecord record;    // the line's record; null when the catalogue has none
    bool known = false;  // the line names a part: a part number, or the description of a
                         // pseudo part or a choice of button 3 that the catalogue has
    bool valid = false;  // the record is valid for the base system
};

// Gives texts such as "entry 316 of" and the record's name, so a finding can be traced to the
// catalogue entry behind it.
std::string EntryOf(const CatEntry& e, const CatRecord& owner) {
    return "entry " + std::to_string(e.EntType()) + " of " + RecordName(EnglishWords(), owner);
}

// Good for one Run: the findings are moved out and the reported part numbers are not reset. The
// referenced objects must outlive it.
class Checker {
  public:
    Checker(const RecordIndex& index, WorkAreas& scratch, PartSelection& parts,
            const WorkConfig& cfg)
        : index_(index), scratch_(scratch), parts_(parts), cfg_(cfg) {}

    std::vector<CatalogueFinding> Run() {
        const WorkAreas& a = cfg_.areas();
        // Bounds every later index, as the group line counts could add up to more than the lines
        // in use.
        const int lines = std::clamp(a.curline, 0, kUsableLines);
        records_.resize(static_cast<size_t>(lines));
        bool systemKnown = false;
        for (int g = 0, first = 0; g <= a.LastGroup() && first < lines; ++g) {
            const int count = std::max<int>(cfg_.LineCount(g), 0);
            for (int i = first; i < first + count && i < lines; ++i) {
                // The record is stored before CheckLine reads it back. The system flag is set for
                // the very first line of group 0 alone.
                records_[static_cast<size_t>(i)] = Find(i, g == 0 && i == first);
                CheckLine(i, g, i == first, systemKnown);
            }
            first += count;
        }
        for (int i = 0; i < lines; ++i) CheckLimits(i);
        // Without a base system record the slots and bays it provides would be absent, and the
        // parts that need them would be reported for want of them.
        if (systemKnown)
            CheckResources(lines);
        // Stable, so findings on the same line keep the order of the passes: presence and
        // validity, then limits, then resources.
        std::stable_sort(
            findings_.begin(), findings_.end(),
            [](const CatalogueFinding& x, const CatalogueFinding& y) { return x.line < y.line; });
        return std::move(findings_);
    }

  private:
    bool Valid(const CatRecord& r) const { return parts_.ValidPart(r) == 0; }

    // Takes the first valid candidate, else the first candidate of an acceptable type. For the
    // base system, records of other types are skipped, so a part number that survives only under
    // another type leaves `record` null and the line is reported as removed.
    LineRecord Find(int line, bool system) const {
        LineRecord lr;
        const std::string_view pn = cfg_.ColPartNum(line);
        const bool byPart = !IsBlank(pn);
        const std::vector<CatRecord>& candidates =
            byPart ? index_.ByPart(pn) : index_.ByDescr(cfg_.ColDescr(line));
        // A part number always names a part, even one the catalogue lacks. A bare description
        // counts only when it is indexed; otherwise the line is taken for a heading or text and
        // ignored.
        lr.known = byPart || !candidates.empty();
        for (const CatRecord& r : candidates) {
            if (system && r.RecType() != kSystemType)
                continue;
            if (!lr.record)
                lr.record = r;
            if (Valid(r)) {
                lr.record = r;
                lr.valid = true;
                break;
            }
        }
        return lr;
    }

    // Converts the text and details from code page 1252 to UTF-8 in this one place, so callers
    // must pass them unconverted; UTF-8 input would be converted twice.
    void Add(std::string kind, int line, const std::string& text,
             std::vector<std::string> details = {}) {
        for (std::string& d : details) d = Cp1252ToUtf8(d);
        findings_.push_back({std::move(kind), line, Cp1252ToUtf8(text), std::move(details)});
    }

    std::string LinePart(int line) const {
        return PartName(EnglishWords(), cfg_.ColPartNum(line), cfg_.ColDescr(line));
    }

    // Whether the catalogue has the line's part; for the first line of group g, the choice made
    // from a selection list, whether it may still be chosen.
    void CheckLine(int line, int g, bool choice, bool& systemKnown) {
        const LineRecord& lr = records_[static_cast<size_t>(line)];
        const std::string part = LinePart(line);
        if (!lr.known)
            return;
        const bool system = g == 0 && choice;
        if (!lr.record) {
            Add("removed", line,
                (system ? "the base system " + part : part) + " is not in the catalogue");
            return;
        }
        // Any record of the base system is enough here, even one that is not valid.
        systemKnown = systemKnown || system;
        // Parts brought in by a choice are not held to the validity rule; only the choice itself
        // is.
        if (!choice || lr.valid)
            return;
        std::vector<std::string> details;
        for (CatEntry e : lr.record.entries()) {
            const uint16_t type = e.EntType();
            if (type == Code(EntType::ET_VALIDSYS) || type == Code(EntType::ET_INVALIDSYS))
                details.push_back(EntryOf(e, lr.record) + ": " +
                                  (type == Code(EntType::ET_VALIDSYS) ? "valid" : "not valid") +
                                  " for systems " + PartName(EnglishWords(), EntryName7(e), ""));
        }
        Add("not allowed", line,
            part + " may not be chosen for the base system " +
                PartName(EnglishWords(), cfg_.areas().SysPartNum(), ""),
            std::move(details));
    }

    void CheckLimits(int line) {
        const LineRecord& lr = records_[static_cast<size_t>(line)];
        if (!lr.record)
            return;
        const std::string_view pn = cfg_.ColPartNum(line);
        for (CatEntry e : lr.record.entries()) {
            // Only lines with a part number are counted.
            if (e.EntType() == Code(EntType::ET_MAXCOUNT) && !IsBlank(pn))
                CheckMax(line, e, lr.record);
            else if (e.EntType() == Code(EntType::ET_EXCLUDES))
                CheckExcludes(line, e, lr.record);
        }
    }

    // Counts the lines that carry the part number, not their quantities.
    void CheckMax(int line, const CatEntry& e, const CatRecord& owner) {
        const std::string_view pn = cfg_.ColPartNum(line);
        // Each part number is judged once, at the first line whose record has a maximum entry.
        // Otherwise four lines of one part would give the same finding four times.
        if (!maxReported_.insert(std::string(pn)).second)
            return;
        const std::string_view limit = e.bytes(ent::Payload, 1);
        // The limit is one unsigned byte; without the cast a value above 127 could turn negative
        // where char is signed. An empty payload counts as 0.
        const unsigned max = limit.empty() ? 0 : static_cast<uint8_t>(limit[0]);
        std::vector<int> holders;
        for (int i = 0; i < static_cast<int>(records_.size()); ++i)
            if (cfg_.ColPartNum(i) == pn)
                holders.push_back(i);
        if (holders.size() <= max)
            return;
        std::vector<std::string> details;
        for (int i : holders) details.push_back("involved: " + LineName(EnglishWords(), cfg_, i));
        const std::string ownerPn = PartName(EnglishWords(), owner.PartNum(), "");
        Add("broken", holders[max],
            "at most " + std::to_string(max) + (max == 1 ? " line" : " lines") +
                " may carry part number " + ownerPn + ", the configuration has " +
                std::to_string(holders.size()) + " (" + EntryOf(e, owner) + ")",
            std::move(details));
    }

    void CheckExcludes(int line, const CatEntry& e, const CatRecord& owner) {
        const std::string_view excluded = EntryName7(e);
        for (int j = 0; j <= line; ++j) {
            if (cfg_.ColPartNum(j) != excluded)
                continue;
            Add("broken", line,
                LinePart(line) + " may not be in a configuration with " +
                    PartName(EnglishWords(), excluded, "") + " (" + EntryOf(e, owner) + ")",
                {"involved: " + LineName(EnglishWords(), cfg_, j)});
            return;
        }
    }

    // The slots and bays made again in a scratch configuration with the same lines.
    void CheckResources(int lines) {
        WorkAreas& scratch = scratch_;
        // The scratch area is allocated on first need and reused by later checks. If that fails,
        // the resource rules are not checked and the other findings stand.
        if (!scratch.allocated() && !scratch.Allocate())
            return;
        scratch.Reset();  // nothing of the configuration checked before
        const WorkAreas& a = cfg_.areas();
        std::memcpy(scratch.ptrTxt(), a.ptrTxt(), size_t{kMaxLines} * kLineBytes);
        std::memcpy(scratch.ptrCfg(), a.ptrCfg(), kCfgHeaderBytes);
        scratch.curline = a.curline;
        // The lines are copied, but groups and labels start from nothing, because the loop below
        // opens each group again in order and the entries create their labels anew.
        scratch.setLastGroup(-1);
        scratch.setLabelCount(0);
        WorkConfig work(scratch);
        work.StartSystem(a.SysPartNum());
        NoEngineWindows windows;
        Slots slots(work, windows);
        Bays bays(work, windows);
        for (int g = 0, first = 0; g <= a.LastGroup() && first < lines; ++g) {
            const int count = std::max<int>(cfg_.LineCount(g), 0);
            if (work.OpenGroup(cfg_.GroupType(g)) != 0)
                return;
            work.SetLineCount(g, cfg_.LineCount(g));
            const std::vector<int> units = Units(first, std::min(first + count, lines));
            for (int i = first; i < first + count && i < lines; ++i) {
                const CatRecord& r = records_[static_cast<size_t>(i)].record;
                if (!r)
                    continue;
                // Resources taken here stay taken in `work`, so both the line order and the entry
                // order decide which part finds the last slot or bay gone.
                for (CatEntry e : r.entries())
                    TakeResources(
                        work, slots, bays, e, r, i,
                        units[static_cast<size_t>(i - first)] * std::max<int>(e.Qty(), 1));
            }
            first += count;
        }
    }

    // The units of each line of a group (lines first .. end - 1), as the walk of adding it
    // multiplied them: 1 for the choice; for a part that an earlier line of the group includes
    // or offers, that line's units times the entry's quantity; else the line's quantity.
    std::vector<int> Units(int first, int end) const {
        // For example, a choice has 1 unit; it includes part A with quantity 2, so A has 2; A
        // includes part B with quantity 3, so B has 2 * 3 = 6. Parents come before their parts, so
        // their units are already in the vector.
        std::vector<int> units;
        for (int i = first; i < end; ++i) {
            const CatRecord& r = records_[static_cast<size_t>(i)].record;
            int n = 0;
            // Searches backwards, so the nearest earlier line that brings the part supplies the
            // units; a non-zero n ends the search.
            for (int j = i - 1; r && n == 0 && j >= first; --j) {
                const CatRecord& parent = records_[static_cast<size_t>(j)].record;
                if (!parent)
                    continue;
                for (CatEntry e : parent.entries()) {
                    const uint16_t type = e.EntType();
                    const bool brings = type == Code(EntType::ET_INCLUDE) ||
                                        type == Code(EntType::ET_OPTION) || type <= 4;
                    // Part number and description must both agree, because several records can
                    // share a part number.
                    if (brings && e.Target() && e.Target().PartNum() == r.PartNum() &&
                        e.Target().Descr() == r.Descr()) {
                        n = units[static_cast<size_t>(j - first)] * std::max<int>(e.Qty(), 1);
                        break;
                    }
                }
            }
            // No parent was found, so the line's own quantity column is read; an unreadable number
            // or one below 1 counts as 1. The choice skips this and gets 1 from the clamp below,
            // whatever its quantity column says.
            if (n == 0 && i > first &&
                (!ScanInt(std::string_view(cfg_.Line(i) + kColQty, kColPrice - kColQty), n) ||
                 n < 1))
                n = 1;
            units.push_back(std::min(std::max(n, 1), int{INT16_MAX}));
        }
        return units;
    }

    // Applies one entry to the scratch configuration. Entries that neither provide nor need a slot
    // or bay are ignored.
    void TakeResources(const WorkConfig& work, Slots& slots, Bays& bays, const CatEntry& e,
                       const CatRecord& owner, int line, int units) {
        const uint16_t type = e.EntType();
        const bool slot = type == Code(EntType::ET_SLOTS) || type == Code(EntType::ET_NEEDSLOT);
        const bool bay = type == Code(EntType::ET_BAYS) || type == Code(EntType::ET_NEEDBAY);
        if (!slot && !bay)
            return;
        const int16_t n = static_cast<int16_t>(units);
        const int rc = slot ? slots.AdjustSlots(e, n, line) : bays.AdjustBays(e, n, line);
        if (rc == 0)
            return;
        const std::string ownerPn = PartName(EnglishWords(), owner.PartNum(), "");
        // Code 4 means that no free slot or bay fits, and the details are read from `work` as the
        // attempt left it. Any other non-zero code means that a fixed table is full.
        if (rc == 4) {
            Add("broken", line,
                "every unit of " + ownerPn + " needs a free " +
                    (slot ? "slot that fits it" : "bay that accepts it") + " (" +
                    EntryOf(e, owner) + ")",
                slot ? SlotDetails(EnglishWords(), work, ReadSlotDescriptor(e), units)
                     : BayDetails(EnglishWords(), work, ReadBayDescriptor(e), units));
        } else {
            Add("broken", line,
                "the configuration's " + std::to_string(kMaxResources) + " resource records, its " +
                    std::to_string(kMaxLabels) + " labels or its group's " +
                    std::to_string(kMaxUses) + " resource uses are all in use (" +
                    EntryOf(e, owner) + ")");
        }
    }

    const RecordIndex& index_;
    WorkAreas& scratch_;
    PartSelection& parts_;
    const WorkConfig& cfg_;
    // Indexed by configuration line. Lines that no group covers keep an empty record, which the
    // later passes skip.
    std::vector<LineRecord> records_;
    std::set<std::string> maxReported_;
    std::vector<CatalogueFinding> findings_;
};

}  // namespace

// Kept out of the header, so its users do not depend on the index or the scratch area. It lives as
// long as the ConfigurationCheck, which spares each check a new index and allocation.
struct ConfigurationCheck::State {
    explicit State(const Catalogue& catalogue) : index(catalogue) {}
    RecordIndex index;
    WorkAreas scratch;  // where the slots and bays are made again
};

ConfigurationCheck::ConfigurationCheck(const Catalogue& catalogue)
    : state_(std::make_unique<State>(catalogue)) {}

// Defined here because unique_ptr needs the complete State type to delete it, and the header only
// declares it.
ConfigurationCheck::~ConfigurationCheck() = default;

std::vector<CatalogueFinding> ConfigurationCheck::Check(PartSelection& parts,
                                                        const WorkConfig& cfg) {
    // The caller's setting is saved and put back after Run, since `parts` belongs to the caller
    // and Valid reads it through ValidPart during the run.
    const bool catOn = parts.CatOn;
    parts.CatOn = true;
    std::vector<CatalogueFinding> findings =
        Checker(state_->index, state_->scratch, parts, cfg).Run();
    parts.CatOn = catOn;
    return findings;
}

// Builds the whole index for a single use; for several configurations, keep one ConfigurationCheck
// instead.
std::vector<CatalogueFinding> CheckConfiguration(const Catalogue& catalogue, PartSelection& parts,
                                                 const WorkConfig& cfg) {
    return ConfigurationCheck(catalogue).Check(parts, cfg);
}

}  // namespace zemo
