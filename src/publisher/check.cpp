/*
 * Checks a catalogue file from end to end and gathers its findings instead of stopping at the
 * first fault. The loader judges the bytes first; then the header yields the blocks, and the pool
 * walks turn them into flat tables of records, entries and terminators that are addressed by
 * index. References are resolved once all pools are walked, since one may lead into a later pool.
 * The passes for reach, walk depth, texts, exclusions, patterns and codes then read those tables,
 * and the order of the calls in Run matters because some of them fill what later ones use.
 */
#include "publisher/check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "common/charset.h"
#include "common/editdistance.h"
#include "common/programtexts.h"
#include "common/trim.h"
#include "publisher/image.h"
#include "publisher/textnumbers.h"
#include "refdata/catalogue.h"
#include "refdata/poolwalk.h"
#include "refdata/vocabulary.h"

namespace zemo {
namespace {

using Severity = CheckFinding::Severity;

// The header stores block sizes in 32 bits and so can announce more than a block may hold.
// ReadHeader compares the announced size with this limit.
constexpr size_t kMaxBlock = 0xFFFF;
// Bounds both searches in CheckWalks: the search for repeats does not expand a record at depth 9,
// and a height of 9 passes while 10 is reported.
constexpr int kMaxPath = 9;  // part numbers on a walk path (the chosen record included)

// What is kept of an entry after the walk. Its data stays in the pool, at the pool's start plus
// the record's offset plus this offset, where Data and CheckTexts read it. The target stays -1 for
// entries without a record reference as well as for those whose reference turned out faulty.
struct Entry {
    size_t offset;  // in the record
    uint16_t type;
    uint16_t qty;
    uint16_t len;
    int target = -1;  // referenced record, when the reference is sound
};

// Other tables name a record by its index in records_, which follows pool order and, inside a
// pool, the order of the walk. The part number is held as its 7 raw bytes with the padding, so
// that comparisons between records and with entry data are exact; it is trimmed for display only.
struct Record {
    int pool;
    size_t offset;
    uint16_t type;
    std::string part;
    std::vector<Entry> entries;
};

// How a pool's walk ended: at an end record or at a link. `present` stays false when a fault
// stopped the walk before either, and Chain then goes no further than that pool.
struct Terminator {
    bool present = false;
    bool link = false;
    size_t offset = 0;
    int targetPool = -1;
    int targetRecord = -1;  // -1 with targetPool set: the link leads to a terminator
};

// Catalogue bytes as a finding shows them: the window character set's characters as UTF-8, and
// every byte that is no character there (controls, DEL, the five undefined bytes) as \xNN, so
// that a hostile part number cannot reach the terminal as a control sequence.
std::string Printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        // The cast keeps the comparisons below right where char is signed: byte 0x84 would
        // otherwise be negative, count as less than 0x20 and come out as an escape instead of a
        // character.
        const auto b = static_cast<uint8_t>(c);
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (b < 0x20 || b == 0x7F || undefined) {
            // Room for the backslash, the x, two digits and the closing NUL; byte 0x07 becomes the
            // four characters \x07.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else if (b < 0x80) {
            out += c;
        } else {
            out += Cp1252ToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

// A part number or pattern in a finding: trimmed and printable.
std::string Shown(const std::string& part) {
    return Printable(TrimPadding(part));
}

// Serves one file and one run: Run moves the report out, and the tables are not reset. The file
// and its blocks are held as views, so the bytes must outlive the checker.
class Checker {
  public:
    explicit Checker(ByteSpan file) : file_(file) {}

    CheckReport Run() {
        Catalogue cat;
        int16_t initError = 0;
        // The verdict is needed before the walks, because Beyond marks its findings as refusals
        // according to it. Any result other than 0 is a refusal.
        loaderRefuses_ = cat.Load(file_, initError) != 0;
        // Without a readable header there are no block sizes and nothing to walk, so the report
        // ends here. A wrong version or a low release is reported too, but ReadHeader still
        // returns true for them and the rest of the file gets checked.
        if (!ReadHeader())
            return std::move(report_);
        for (int p = 0; p < static_cast<int>(pools_.size()); ++p) WalkPool(p);
        // From here on the order matters: this sets the entry targets that the reach, walk and
        // pattern checks follow, and CheckLinks completes the terminators that Chain follows.
        ResolveRecordRefs();
        CheckLinks();
        CheckReach();
        CheckWalks();
        // Fills texts_, from which CheckCodes later takes the attribute letters, so it has to run
        // before that check.
        CheckTexts();
        CheckExclusions();
        CheckPatterns();
        CheckCodes();
        ReportUnknownTypes();
        // A refused file should show at least one finding that says so. If none of the checks
        // above named the cause, the loader's own reason number is given as a last resort.
        bool named = std::any_of(report_.findings.begin(), report_.findings.end(),
                                 [](const CheckFinding& f) { return f.refusal; });
        if (loaderRefuses_ && !named)
            Refusal("file",
                    "the loader refuses the file (reason " + std::to_string(initError) + ")");
        return std::move(report_);
    }

  private:
    void Add(Severity s, std::string where, std::string message, bool refusal = false) {
        report_.findings.push_back({s, std::move(where), std::move(message), refusal});
    }
    // For faults that make the loader turn the file down. The flag is what Run looks for when it
    // decides whether the refusal has been explained; in the counts a refusal is an ordinary
    // error.
    void Refusal(std::string where, std::string message) {
        Add(Severity::Error, std::move(where), std::move(message), true);
    }
    void Error(std::string where, std::string message) {
        Add(Severity::Error, std::move(where), std::move(message));
    }
    void Warning(std::string where, std::string message) {
        Add(Severity::Warning, std::move(where), std::move(message));
    }

    std::string At(int pool, size_t offset) const {
        return "pool " + std::to_string(pool) + " offset " + std::to_string(offset);
    }
    // Gives the place along with the part number, since several records may carry the same number.
    // Part, below, is for texts where the place is already told.
    std::string Name(int r) const {
        const Record& rec = records_[static_cast<size_t>(r)];
        return At(rec.pool, rec.offset) + " \"" + Shown(rec.part) + "\"";
    }
    std::string Part(int r) const {
        return "\"" + Shown(records_[static_cast<size_t>(r)].part) + "\"";
    }

    // --- header and blocks ---

    bool ReadHeader() {
        if (file_.size() < kCfgPrefBytes) {
            Refusal("header", "the file has " + std::to_string(file_.size()) +
                                  " bytes, fewer than the 247 of its header");
            return false;
        }
        CfgPref pref;
        if (!CfgPref::Read(file_, pref))
            return false;
        if (!pref.VersionMatches())
            Refusal("header", "the version is not \"V7.02\"");
        if (pref.Release < kMinRelease)
            Refusal("header", "release " + std::to_string(pref.Release) + " is below 602");
        size_t at = kCfgPrefBytes;
        bool shortFile = false;
        // Used for the pools and then for the text blocks, in the order in which they are stored,
        // because both calls advance the same `at` and share shortFile. Each announced block gets
        // a slot in `out`, even an empty one, so that block numbers in references still index the
        // right block of a file that is cut short.
        auto blocks = [&](const std::array<uint32_t, kBlockSlots>& sizes, int count,
                          std::vector<ByteSpan>& out, const char* what) {
            for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                const uint32_t size = sizes[i];
                std::string name = std::string(what) + " " + std::to_string(i);
                // The block is still taken at its announced size after this finding; shortening it
                // would shift the start of the blocks behind it.
                if (size > kMaxBlock)
                    Refusal(name, "is " + std::to_string(size) + " bytes, more than 65,535");
                // `at` grows only by what the file really has, so the subtraction cannot wrap.
                // With a size of 500 and 200 bytes left, the block gets 200, the finding says 300
                // are lacking, and the blocks after it are empty without a finding of their own.
                size_t have = shortFile ? 0 : std::min<size_t>(size, file_.size() - at);
                if (have < size && !shortFile) {
                    Refusal(name, "the file ends " + std::to_string(size - have) +
                                      " bytes before its end");
                    shortFile = true;
                }
                out.push_back(file_.subspan(at, have));
                at += have;
            }
        };
        blocks(pref.PoolSize, pref.PoolCount(), pools_, "pool");
        blocks(pref.HeadSize, pref.HeadCount(), heads_, "text block");
        return true;
    }

    // --- pools ---

    void WalkPool(int p) {
        // Only the first call changes the sizes. Both tables get a place for each pool, so a pool
        // whose walk breaks off still has an empty entry that can be looked up.
        terminators_.resize(pools_.size());
        starts_.resize(pools_.size());
        // The first braces are for the PoolVisitor base, the others follow the order in which
        // PoolCheck declares its members; a member added there has to be added here.
        PoolCheck walk{{}, *this, p, {}, {}};
        // The qualification is needed: inside the class, the plain name would find this member
        // function instead of the free one.
        zemo::WalkPool(pools_[static_cast<size_t>(p)], walk);
    }

    // The pool walk's visitor: it reports every fault and goes on wherever the walk can.
    struct PoolCheck : PoolVisitor {
        // Record starts `current` and `where`, Entry adds to them, and RecordEnd moves the
        // finished record into records_. Both members thus describe the one record under way, and
        // an entry's finding is named after it.
        Checker& self;
        int p;
        // The record being walked (the elaborated names: Record and Entry are also the
        // visitor's calls).
        struct Record current {};
        std::string where;

        ByteSpan pool() const { return self.pools_[static_cast<size_t>(p)]; }
        std::map<size_t, int>& starts() const { return self.starts_[static_cast<size_t>(p)]; }

        bool Record(const PoolRecordAt& r) {
            const uint8_t* b = pool().data() + r.offset;
            current = {p,
                       r.offset,
                       r.type,
                       std::string(reinterpret_cast<const char*>(b + rec::PartNum), 7),
                       {}};
            // The record is not in records_ yet, but its number is already known: RecordEnd will
            // append it at exactly this index. Entry relies on the same number for its pending
            // references, so nothing else may be appended to records_ while a record is being
            // walked.
            starts()[r.offset] = static_cast<int>(self.records_.size());
            where = self.At(p, r.offset) + " \"" + Shown(current.part) + "\"";
            self.TextRefSound(LoadU32(b + rec::Descr), where, "its Descr");
            // Records of text groups are left out here, as they are in RecordsWithPart and
            // Nearest: their part number does not name a part.
            if (!IsTextGroup(r.type))
                self.CheckPartNumber(current.part, where);
            return true;
        }

        bool Entry(const PoolRecordAt&, const PoolEntryAt& e) {
            const std::string ew = EntryWhere(e);
            struct Entry entry {
                e.inRecord, e.type, e.qty, e.len, -1
            };
            if (e.ref) {
                const uint32_t v = LoadU32(pool().data() + e.offset + e.ref.offset);
                if (e.ref.kind == BlockKind::Text) {
                    // For some entry types a stored 0 stands for no text at all. Checking it as a
                    // reference would produce a finding in a file without text blocks.
                    if (!(e.ref.zeroMeansNone && v == 0))
                        self.TextRefSound(v, ew, "its text");
                } else if (self.PoolRefSound(v, ew, "its reference")) {
                    // The target's pool may not have been walked yet, so the reference waits for
                    // ResolveRecordRefs. The entry's index is the present count because the entry
                    // is appended a few lines below; putting the append first would make this
                    // number one too high.
                    self.pendingRefs_.push_back(
                        {static_cast<int>(self.records_.size()), current.entries.size(), v, ew});
                }
            }
            self.CheckQty(entry, current.type, ew);
            current.entries.push_back(entry);
            return true;
        }

        bool RecordEnd(const PoolRecordAt&, size_t) {
            // Leaves `current` moved from, which is harmless because Record assigns it as a whole
            // before it is used again.
            self.records_.push_back(std::move(current));
            return true;
        }

        bool End(const PoolEndAt& end) {
            // Registered like a record, but as -1, so that RecordAt can tell a reference to a
            // terminator from one that hits no start at all.
            starts()[end.offset] = -1;
            Terminator& t = self.terminators_[static_cast<size_t>(p)];
            if (!end.link()) {
                t = {true, false, end.offset, -1, -1};
                const size_t after = pool().size() - end.offset;
                // An end record takes 17 bytes, but fewer may be left in the pool, and a span must
                // not begin past its end; hence the test. With 20 bytes left from its start, a
                // tail of 3 is looked at.
                self.ReportTail(p, end.offset,
                                after > 17 ? pool().subspan(end.offset + 17) : ByteSpan{},
                                "end record");
                return true;
            }
            t = {true, true, end.offset, -1, -1};
            const uint32_t v = LoadU32(pool().data() + end.offset + rec::Descr);
            // Only the pool of the target can be noted now. Whether a record starts at the offset
            // is known after all walks, when CheckLinks fills in targetRecord or takes targetPool
            // back. An unsound link keeps -1 and leads nowhere.
            if (self.PoolRefSound(v, self.At(p, end.offset), "the link")) {
                t.targetPool = static_cast<int>(StoredRef{v}.block());
                self.linkRefs_.push_back({p, v});
            }
            self.ReportTail(p, end.offset, pool().subspan(end.offset + 17), "link");
            return true;
        }

        // The result tells the walk whether to go on. After a fault in a record's own header or
        // length the start of the next record is unknown, so the pool is given up with false; a
        // fault inside an entry is answered with true.
        bool Fault(const PoolFaultAt& f) {
            const std::string at = self.At(p, f.offset);
            switch (f.fault) {
                case PoolFault::NoEndRecord:
                    self.Refusal(at, "the pool ends without an end record");
                    return false;
                case PoolFault::HeaderPastPool:
                    // The broken place is noted as -1, the same as a terminator. An entry that
                    // refers to it is still refused, while a link that leads to it brings no
                    // second finding about the same spot.
                    starts()[f.offset] = -1;
                    self.Refusal(at, "the record runs past the end of its pool");
                    return false;
                case PoolFault::RecLenTooShort:
                    starts()[f.offset] = -1;
                    self.Refusal(at,
                                 "RecLen " + std::to_string(f.record.recLen) + " is less than 17");
                    return false;
                case PoolFault::RecordPastPool:
                    starts()[f.offset] = -1;
                    self.Refusal(at, "the record (RecLen " + std::to_string(f.record.recLen) +
                                         ") runs past the end of its pool");
                    return false;
                case PoolFault::EntryPastRecord:
                    self.Refusal(EntryWhere(*f.entry),
                                 "the entry runs past the end of its record (" +
                                     std::to_string(f.record.entryCount) + " entries announced)");
                    return true;
                case PoolFault::EntLenTooShort:
                    self.Refusal(EntryWhere(*f.entry),
                                 "EntLen " + std::to_string(f.entry->len) + " is less than 6");
                    return true;
                case PoolFault::EntryLenPastRecord:
                    self.Refusal(EntryWhere(*f.entry), "the entry (EntLen " +
                                                           std::to_string(f.entry->len) +
                                                           ") runs past the end of its record");
                    return true;
                case PoolFault::ReferenceOutsideEntry:
                    self.Refusal(EntryWhere(*f.entry), "the reference of entry type " +
                                                           std::to_string(f.entry->type) +
                                                           " lies outside the entry");
                    return true;
            }
            return false;
        }

        // Findings count entries from 1, the walk from 0.
        std::string EntryWhere(const PoolEntryAt& e) const {
            return where + " entry " + std::to_string(e.index + 1);
        }
    };

    // A part number is matched, saved and shown as text of the window character set: a NUL
    // byte ends it, so whatever follows one is lost (a part number of NUL bytes alone, as
    // categories have, is none), and a byte the set leaves undefined has no character to show.
    void CheckPartNumber(const std::string& part, const std::string& where) {
        // NUL bytes at the end are padding and pass, so only those before the last other byte
        // count. "AB" and five NULs gives end = 1 and no finding; "AB", NUL, "C" and three NULs
        // gives end = 3 and a finding at position 3. For NULs alone, find_last_not_of returns npos
        // and the loop does not run.
        const size_t end = part.find_last_not_of('\0');
        for (size_t i = 0; end != std::string::npos && i < end; ++i) {
            if (part[i] == 0) {
                Error(where, "the part number holds a NUL byte before its end (position " +
                                 std::to_string(i + 1) + ")");
                return;
            }
        }
        for (char c : part) {
            const auto b = static_cast<uint8_t>(c);
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", b);
                Error(where, std::string("the part number holds the byte ") + hex +
                                 ", which the window character set lacks");
                return;
            }
        }
    }

    void ReportTail(int p, size_t pos, ByteSpan after, const char* what) {
        // A tail of zeros is taken as filler and brings no warning. Once a single byte differs
        // from zero, the warning gives the length of the whole tail, zeros included.
        bool any = std::any_of(after.begin(), after.end(), [](uint8_t b) { return b != 0; });
        if (any)
            Warning(At(p, pos),
                    std::to_string(after.size()) + " bytes after the " + what + " are never read");
    }

    void CheckQty(const Entry& e, uint16_t owner, const std::string& where) {
        if (IsTextGroup(owner))
            return;  // the quantity of a numbered text is not read
        // A counted entry with quantity 0 fails this test, so it gets the range message and not
        // the second one as well. Entries of other types may have any quantity but 0.
        if (CountsUnits(e.type) && (e.qty < 1 || e.qty > 9))
            Error(where, "Qty " + std::to_string(e.qty) + " is outside 1..9");
        else if (e.qty == 0)
            Error(where, "Qty is 0");
    }

    static std::string Ref(uint32_t v) {
        const StoredRef ref{v};
        return std::to_string(v) + " (block " + std::to_string(ref.block()) + ", offset " +
               std::to_string(ref.offset()) + ")";
    }

    // An offset above 65,535 lies outside every block; the loader refuses such a reference (the
    // finding carries the loader's own verdict on the file).
    void Beyond(const std::string& where, const char* what, uint32_t v) {
        Add(Severity::Error, where,
            std::string(what) + " " + Ref(v) + " has an offset beyond 65,535, outside every block",
            loaderRefuses_);
    }

    bool TextRefSound(uint32_t v, const std::string& where, const char* what) {
        return RefSound(v, BlockKind::Text, where, what);
    }
    bool PoolRefSound(uint32_t v, const std::string& where, const char* what) {
        return RefSound(v, BlockKind::Pool, where, what);
    }

    // True means that the bytes the reference needs lie inside an existing block, nothing more.
    // Whether a record starts there is a separate question, which RecordAt answers once the pools
    // are walked. A false result has already been reported, so callers just drop the reference.
    bool RefSound(uint32_t v, BlockKind kind, const std::string& where, const char* what) {
        const bool text = kind == BlockKind::Text;
        const std::vector<ByteSpan>& blocks = text ? heads_ : pools_;
        const StoredRef ref{v};
        // The size is that of the bytes present and not the announced one, so in a file cut short
        // a reference into the lost part is reported as well.
        auto size = [&](uint32_t b) { return blocks[b].size(); };
        switch (CheckStoredRef(ref, blocks.size(), size, RefBytes(kind))) {
            case RefFault::None:
                return true;
            case RefFault::NoBlock:
                Refusal(where, std::string(what) + " " + Ref(v) + " names no " +
                                   (text ? "text block" : "pool") + " of the file");
                return false;
            case RefFault::OffsetBeyond:
                Beyond(where, what, v);
                return false;
            case RefFault::OutsideBlock:
                if (text)
                    Refusal(where, std::string(what) + " " + Ref(v) + " lies outside text block " +
                                       std::to_string(ref.block()) + " (" +
                                       std::to_string(blocks[ref.block()].size()) +
                                       " bytes, a text takes 30)");
                else
                    Refusal(where, std::string(what) + " " + Ref(v) + " lies outside pool " +
                                       std::to_string(ref.block()));
                return false;
        }
        return false;
    }

    // Record references must designate an ordinary record that its pool's walk reached.
    void ResolveRecordRefs() {
        for (const PendingRef& ref : pendingRefs_) {
            int target = RecordAt(ref.v);
            // Covers -1 and -2 alike: an entry must lead to a record, whereas a link may also lead
            // to a terminator. The target then stays -1, which the later checks pass over.
            if (target < 0) {
                Refusal(ref.where, "its reference " + Ref(ref.v) +
                                       " designates no record that its pool's walk reaches");
                continue;
            }
            records_[static_cast<size_t>(ref.record)].entries[ref.entry].target = target;
        }
    }

    // The record at a stored pool reference; -1 for a terminator, -2 for no record start.
    int RecordAt(uint32_t v) const {
        const size_t block = StoredRef{v}.block(), offset = StoredRef{v}.offset();
        if (block >= starts_.size())
            return -2;
        // The offset has to match a start exactly, so a reference into the middle of a record
        // finds nothing.
        auto it = starts_[block].find(offset);
        if (it == starts_[block].end())
            return -2;
        return it->second;
    }

    void CheckLinks() {
        for (const LinkRef& l : linkRefs_) {
            Terminator& t = terminators_[static_cast<size_t>(l.pool)];
            int target = RecordAt(l.v);
            // Only -2 is refused. A -1 means the link leads straight to the terminator of the
            // other pool, and that case is kept as targetRecord -1.
            if (target == -2) {
                Refusal(
                    At(l.pool, t.offset),
                    "the link " + Ref(l.v) + " designates no record that its pool's walk reaches");
                // Takes back what the walk noted, so that neither the loop search below nor Chain
                // follows a link that leads nowhere.
                t.targetPool = -1;
                continue;
            }
            t.targetRecord = target;
        }
        // Every pool's walk ends at its own terminator, so chains loop only through links.
        for (size_t start = 0; start < terminators_.size(); ++start) {
            std::vector<int> path;
            int p = static_cast<int>(start);
            while (p >= 0 && terminators_[static_cast<size_t>(p)].link &&
                   terminators_[static_cast<size_t>(p)].targetPool >= 0) {
                if (std::find(path.begin(), path.end(), p) != path.end()) {
                    // A loop is reported only from the pools that lie on it. With 7 linked to 8, 8
                    // to 9 and 9 to 8, the search from 8 reports 8 -> 9 -> 8 and the one from 9
                    // reports 9 -> 8 -> 9. The search from 7 comes back to 8, not to its own
                    // start, and ends without a finding.
                    if (p == static_cast<int>(start)) {
                        std::string chain;
                        for (int q : path) chain += std::to_string(q) + " -> ";
                        Refusal("pool " + std::to_string(start),
                                "its links loop: pools " + chain + std::to_string(p));
                    }
                    break;
                }
                path.push_back(p);
                p = terminators_[static_cast<size_t>(p)].targetPool;
            }
        }
    }

    // --- reach ---

    // Records in chain order from a pool's start, links followed (each pool once).
    std::vector<int> Chain(int pool) const {
        std::vector<int> out;
        std::set<int> seen;
        int p = pool;
        size_t from = 0;
        // The insertion both marks the pool and stops the loop when links lead back to it. A pool
        // number the file does not have gives an empty list, so callers may ask for pools 0 to 7
        // of a smaller file.
        while (p >= 0 && static_cast<size_t>(p) < pools_.size() && seen.insert(p).second) {
            for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
                const Record& rec = records_[static_cast<size_t>(r)];
                if (rec.pool == p && rec.offset >= from)
                    out.push_back(r);
            }
            const Terminator& t = terminators_[static_cast<size_t>(p)];
            if (!t.present || !t.link || t.targetPool < 0)
                break;
            // A link may enter the next pool in the middle; records before the one it names do not
            // belong to this chain. If it names a terminator, nothing follows and the chain ends.
            from = t.targetRecord >= 0 ? records_[static_cast<size_t>(t.targetRecord)].offset
                                       : t.offset;
            if (t.targetRecord < 0)
                break;
            p = t.targetPool;
        }
        return out;
    }

    void CheckReach() {
        // Reached: the records of the chains of pools 0 to 7, and every record that a reached
        // record refers to.
        std::vector<bool> reached(records_.size(), false);
        std::vector<int> todo;
        // Marks a record before queueing it, so that it is queued once at most and references that
        // run in circles come to an end.
        auto reach = [&](int r) {
            if (!reached[static_cast<size_t>(r)]) {
                reached[static_cast<size_t>(r)] = true;
                todo.push_back(r);
            }
        };
        for (int p = 0; p < 8; ++p) {
            for (int r : Chain(p)) reach(r);
        }
        while (!todo.empty()) {
            int r = todo.back();
            todo.pop_back();
            // Follows the target of any entry, not only those that Edges returns: the systems
            // listed in a system group are reached through it although no walk enters them.
            for (const Entry& e : records_[static_cast<size_t>(r)].entries) {
                if (e.target >= 0)
                    reach(e.target);
            }
        }
        for (size_t r = 0; r < records_.size(); ++r) {
            if (!reached[r])
                Warning(Name(static_cast<int>(r)),
                        "no walk of pools 0 to 7 and no reference reaches the record");
        }
    }

    // --- walks of the engine ---

    // The records a record's walk enters: includes, options, exclusive options. System groups
    // list systems and text records hold texts; neither is walked.
    std::vector<int> Edges(int r) const {
        std::vector<int> out;
        const Record& rec = records_[static_cast<size_t>(r)];
        if (rec.type == Code(RecType::RT_SYSGROUP) || IsTextGroup(rec.type))
            return out;
        // A part that is listed twice yields two edges. That does no harm, since both searches in
        // CheckWalks remember the records they have visited.
        for (const Entry& e : rec.entries) {
            if (CountsUnits(e.type) && e.target >= 0)
                out.push_back(e.target);
        }
        return out;
    }

    bool IsCategory(int r) const {
        const Record& rec = records_[static_cast<size_t>(r)];
        return std::any_of(rec.entries.begin(), rec.entries.end(),
                           [](const Entry& e) { return e.type == Code(EntType::ET_CATEGORY); });
    }

    std::string PathText(const std::vector<int>& path) const {
        std::string s;
        for (size_t i = 0; i < path.size(); ++i) s += (i ? " -> " : "") + Part(path[i]);
        return s;
    }

    void CheckWalks() {
        const int n = static_cast<int>(records_.size());
        std::vector<std::vector<int>> edges(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) edges[static_cast<size_t>(r)] = Edges(r);
        // A category that no record refers to is only ever chosen from its button's list, and
        // choosing it lists its members instead of walking them: each member starts a walk of
        // its own, so the category is not on their path.
        std::vector<bool> referenced(static_cast<size_t>(n), false);
        // Has to be finished before the first list is cleared. Otherwise a category whose owner
        // was cleared earlier would look unreferenced and lose its own edges too.
        for (const std::vector<int>& out : edges) {
            for (int t : out) referenced[static_cast<size_t>(t)] = true;
        }
        for (int r = 0; r < n; ++r) {
            if (!referenced[static_cast<size_t>(r)] && IsCategory(r))
                edges[static_cast<size_t>(r)].clear();
        }

        // A part number that comes back on its own walk path stops the walk (error 14): search
        // from every record for a record with its part number, shortest path first.
        std::set<std::vector<int>> reported;
        // A breadth-first search from each record that has edges. It ends at the first repeat, so
        // a starting record brings one finding at most.
        for (int r = 0; r < n; ++r) {
            if (edges[static_cast<size_t>(r)].empty())
                continue;
            // Serves as the visited set and as the way back. The start has parent -1, which ends
            // the loop that rebuilds the path.
            std::map<int, int> parent;
            std::deque<std::pair<int, int>> queue{{r, 0}};
            parent[r] = -1;
            while (!queue.empty()) {
                auto [cur, depth] = queue.front();
                queue.pop_front();
                if (depth >= kMaxPath)
                    continue;
                bool found = false;
                for (int next : edges[static_cast<size_t>(cur)]) {
                    // Part numbers are compared, not indices, so another record with the same
                    // number counts as a repeat as well. The test has to come before the one for
                    // visited records: the start is in `parent` from the beginning, and a path
                    // that returns to it would be skipped there.
                    if (records_[static_cast<size_t>(next)].part ==
                        records_[static_cast<size_t>(r)].part) {
                        std::vector<int> path{next};
                        for (int x = cur; x >= 0; x = parent[x]) path.push_back(x);
                        std::reverse(path.begin(), path.end());
                        // The key makes one finding of a cycle that several starts run into. For
                        // records 4 and 9 that refer to each other, the search from 4 gives the
                        // path 4, 9, 4 and the one from 9 gives 9, 4, 9. Without the repeated last
                        // record and sorted, both are {4, 9}, and the second insertion fails. If
                        // the path ends at a different record, all its records stay in the key.
                        std::vector<int> key(path.begin(), path.end() - (next == r ? 1 : 0));
                        std::sort(key.begin(), key.end());
                        if (reported.insert(key).second)
                            Error(Name(r), "part number " + Part(r) +
                                               " repeats on its walk path: " + PathText(path));
                        found = true;
                        break;
                    }
                    if (parent.count(next))
                        continue;
                    parent[next] = cur;
                    queue.push_back({next, depth + 1});
                }
                if (found)
                    break;
            }
        }

        // Walks longer than the engine follows (error 15): the longest path below each record,
        // counted in part numbers, ignoring edges that close a cycle.
        std::vector<int> height(static_cast<size_t>(n), 0), state(static_cast<size_t>(n), 0);
        std::vector<int> next(static_cast<size_t>(n), -1);
        for (int r = 0; r < n; ++r) Height(r, edges, height, state, next);
        std::vector<bool> hasDeepParent(static_cast<size_t>(n), false);
        for (int r = 0; r < n; ++r) {
            if (height[static_cast<size_t>(r)] <= kMaxPath)
                continue;
            for (int t : edges[static_cast<size_t>(r)]) {
                // Marks the children that continue a path already too long, so that only its top
                // is reported. In a chain of 12 records the heights run from 12 down to 1; those
                // of 11 and 10 are marked by the record above them, and one finding remains for
                // the first. A child of height 10 below a parent of height 12 is not marked by it
                // and may get a finding of its own.
                if (height[static_cast<size_t>(t)] + 1 == height[static_cast<size_t>(r)])
                    hasDeepParent[static_cast<size_t>(t)] = true;
            }
        }
        for (int r = 0; r < n; ++r) {
            if (height[static_cast<size_t>(r)] <= kMaxPath || hasDeepParent[static_cast<size_t>(r)])
                continue;
            std::vector<int> path;
            // Lists 13 records at most to keep the message readable. The way along `next` cannot
            // go in circles, since a child's height was complete before its parent's was set.
            for (int x = r; x >= 0 && path.size() <= 12; x = next[static_cast<size_t>(x)])
                path.push_back(x);
            Error(Name(r), "its walk goes " + std::to_string(height[static_cast<size_t>(r)]) +
                               " records deep, more than the 9 the engine follows: " +
                               PathText(path) + (path.size() > 12 ? " ..." : ""));
        }
    }

    // The vectors are kept by the caller between calls, so a record finished for one start is not
    // searched again for another. The stack is a vector instead of recursion, so a long chain of
    // records does not use up the call stack.
    int Height(int r, const std::vector<std::vector<int>>& edges, std::vector<int>& height,
               std::vector<int>& state, std::vector<int>& next) {
        // Iterative depth-first search: state 1 on the stack, 2 done.
        if (state[static_cast<size_t>(r)] == 2)
            return height[static_cast<size_t>(r)];
        std::vector<std::pair<int, size_t>> stack{{r, 0}};
        state[static_cast<size_t>(r)] = 1;
        while (!stack.empty()) {
            // Both names refer into the top element of the vector. A push may move the elements,
            // so `i` is advanced before it and neither name is used after it; the next round takes
            // them afresh.
            auto& [cur, i] = stack.back();
            const auto& out = edges[static_cast<size_t>(cur)];
            if (i < out.size()) {
                int t = out[i++];
                // A child in state 1 is still on the stack, which means this edge closes a cycle.
                // It is not entered, and the loop over the finished children leaves it out because
                // its state is not 2.
                if (state[static_cast<size_t>(t)] == 0) {
                    state[static_cast<size_t>(t)] = 1;
                    stack.push_back({t, 0});
                }
                continue;
            }
            // Runs when all children have been visited. If a leads to b and c, and b leads to c,
            // then c gets 1, b gets 2 and a gets 3 with b as its next. Among children of equal
            // height the first one stays.
            int best = 1;
            for (int t : out) {
                if (state[static_cast<size_t>(t)] == 2 &&
                    height[static_cast<size_t>(t)] + 1 > best) {
                    best = height[static_cast<size_t>(t)] + 1;
                    next[static_cast<size_t>(cur)] = t;
                }
            }
            height[static_cast<size_t>(cur)] = best;
            state[static_cast<size_t>(cur)] = 2;
            // Comes last because `cur` lives in the element that is removed here.
            stack.pop_back();
        }
        return height[static_cast<size_t>(r)];
    }

    // --- numbered texts ---

    void CheckTexts() {
        std::set<std::pair<uint16_t, uint16_t>> present;
        // With no pool 7, `present` stays empty and the texts looked for below all count as
        // lacking.
        if (pools_.size() > 7) {
            for (int r : Chain(7)) {
                const Record& rec = records_[static_cast<size_t>(r)];
                if (!IsTextGroup(rec.type))
                    continue;
                const uint8_t* base = pools_[static_cast<size_t>(rec.pool)].data() + rec.offset;
                for (size_t k = 0; k < rec.entries.size(); ++k) {
                    const Entry& e = rec.entries[k];
                    // The number takes the two bytes after the 6-byte head and the text the rest,
                    // so 8 bytes is the least. An entry of 20 bytes holds 12 characters; one of 8
                    // holds an empty text, which still counts as present.
                    if (e.len >= 8) {
                        const uint16_t number = LoadU16(base + e.offset + 6);
                        // The first text given for a number is the one that is kept and checked; a
                        // later one with the same group and number is passed over, apart from the
                        // check of its entry type below.
                        if (present.insert({rec.type, number}).second) {
                            const std::string text(
                                reinterpret_cast<const char*>(base + e.offset + 8), e.len - 8u);
                            texts_[{rec.type, number}] = text;
                            CheckTextLength(rec.type, number, text,
                                            Name(r) + " entry " + std::to_string(k + 1));
                            if (rec.type == kGroupProgram)
                                CheckPlaceholders(number, text,
                                                  Name(r) + " entry " + std::to_string(k + 1));
                        }
                    }
                    // The loader turns the bytes at the reference site of such a type into a
                    // reference: the text number and the first characters are lost.
                    if (EntryReference(e.type))
                        Error(Name(r) + " entry " + std::to_string(k + 1),
                              "a numbered text has entry type " + std::to_string(e.type) +
                                  ", whose reference the loader relocates; use the group's "
                                  "number");
                }
            }
        }
        // Sorts the wanted numbers that are absent into two lists: those the program needs make
        // one error for the group, those that may be missing make one warning. The second kind
        // leaves the loop before `count` and `uses`, so only the needed ones are counted and
        // explained.
        for (const UsedTextGroup& g : UsedTextGroups()) {
            std::string missing, optional, uses;
            int count = 0;
            for (uint16_t number : g.numbers) {
                if (present.count({g.group, number}))
                    continue;
                std::string& list = TextMayBeMissing(g.group, number) ? optional : missing;
                list += (list.empty() ? "" : ", ") + std::to_string(number);
                if (TextMayBeMissing(g.group, number))
                    continue;
                ++count;
                if (const TextUse* use = FindTextUse(g.group, number))
                    uses += (uses.empty() ? "" : "; ") + std::to_string(number) + " " +
                            std::string(use->use);
            }
            std::string where = "texts (" + std::to_string(g.group) + ")";
            // What each missing text is for, as long as the list stays readable.
            constexpr int kExplained = 10;
            if (!missing.empty())
                Error(where, "the file lacks " + std::string(g.name) + (count > 1 ? "s " : " ") +
                                 missing +
                                 (count <= kExplained
                                      ? ": " + uses
                                      : " (zemo catalogue init writes the full English set)"));
            if (!optional.empty())
                Warning(where, "the file lacks " + std::string(g.name) + "s " + optional +
                                   " (closing lines, left out when missing)");
        }
        // Comes after the walk of the whole chain, since a program text may stand in any of its
        // records.
        CheckProgramTexts(present);
    }

    // The program's own texts have English defaults: a catalogue may give none of them, but one
    // that gives some (another language) shows the others in English.
    void CheckProgramTexts(const std::set<std::pair<uint16_t, uint16_t>>& present) {
        const std::string where = "texts (" + std::to_string(kGroupProgram) + ")";
        std::string missing, unknown;
        size_t given = 0;
        for (const ProgramTextInfo& t : ProgramTexts()) {
            if (present.count({kGroupProgram, static_cast<uint16_t>(t.id)}))
                ++given;
            else
                missing += (missing.empty() ? "" : ", ") + std::to_string(static_cast<int>(t.id));
        }
        for (const auto& [group, number] : present)
            if (group == kGroupProgram && !FindProgramText(number))
                unknown += (unknown.empty() ? "" : ", ") + std::to_string(number);
        // Silent at both ends: a file with none of these texts relies on the English ones on
        // purpose, and one with all of them lacks nothing. Only a mixture is reported, with the
        // numbers that remain English.
        if (given > 0 && given < ProgramTexts().size())
            Warning(where, "the file gives " + std::to_string(given) + " of the " +
                               std::to_string(ProgramTexts().size()) +
                               " program texts; these show in English: " + missing);
        if (!unknown.empty())
            Warning(where, "no program text has the number " + unknown +
                               ": the program never "
                               "shows it");
    }

    // A program text's placeholders stand for the values the program fills in: one the
    // English text lacks shows nothing, and one left out loses its value (a number, a part).
    void CheckPlaceholders(uint16_t number, const std::string& text, const std::string& where) {
        const ProgramTextInfo* info = FindProgramText(number);
        if (!info)
            return;
        // Each placeholder is a bit, %1 being bit 1 and %9 bit 9. Given %1 and %3 (2 + 8 = 10) and
        // wanted %1 and %2 (2 + 4 = 6), `extra` becomes 10 & ~6 = 8, which is %3, and `lost`
        // becomes 6 & ~10 = 4, which is %2.
        const unsigned given = Placeholders(text);
        const unsigned wanted = Placeholders(info->english);
        const auto named = [](unsigned bits) {
            std::string list;
            for (int n = 1; n <= 9; ++n)
                if (bits & (1u << n))
                    list += (list.empty() ? "%" : ", %") + std::to_string(n);
            return list;
        };
        const std::string english = " (English: \"" + std::string(info->english) + "\")";
        if (const unsigned extra = given & ~wanted; extra != 0)
            Warning(where, "program text " + std::to_string(number) + " uses " + named(extra) +
                               ", which the program does not fill in: it shows nothing" + english);
        if (const unsigned lost = wanted & ~given; lost != 0)
            Warning(where, "program text " + std::to_string(number) + " leaves out " + named(lost) +
                               ": that value does not show" + english);
    }

    // A stored text longer than its look-up keeps loses its end on the screen.
    void CheckTextLength(uint16_t group, uint16_t number, const std::string& text,
                         const std::string& where) {
        const TextUse* use = FindTextUse(group, number);
        // A `keeps` of 0 gives no length to compare with, so such a text passes at any size.
        // Otherwise a text of exactly that length still passes, and a longer one is quoted up to
        // where it is cut.
        if (!use || use->keeps == 0 || text.size() <= use->keeps)
            return;
        Warning(where, "text " + std::to_string(number) + " has " + std::to_string(text.size()) +
                           " characters; the program keeps " + std::to_string(use->keeps) +
                           " of it (\"" + text.substr(0, use->keeps) +
                           "\"): " + std::string(use->use));
    }

    // --- what the author meant: rules that hold, patterns and codes that match ---

    // N bytes of an entry's data (after its 6-byte head), as far as the entry holds them.
    std::string Data(int r, const Entry& e, size_t at, size_t n) const {
        const Record& rec = records_[static_cast<size_t>(r)];
        // Without this test the subtraction below would wrap for a short entry and read far beyond
        // it. The result may be shorter than asked for: with a length of 10, at = 0 and n = 7,
        // four bytes come back. Callers have to cope with a short or empty string.
        if (e.len < 6 + at)
            return {};
        n = std::min<size_t>(n, e.len - 6 - at);
        const uint8_t* p = pools_[static_cast<size_t>(rec.pool)].data() + rec.offset + e.offset;
        return std::string(reinterpret_cast<const char*>(p + 6 + at), n);
    }

    // Compares all bytes, padding included, so a name cut off by a short entry finds nothing.
    std::vector<int> RecordsWithPart(const std::string& part) const {
        std::vector<int> out;
        for (int r = 0; r < static_cast<int>(records_.size()); ++r)
            if (records_[static_cast<size_t>(r)].part == part &&
                !IsTextGroup(records_[static_cast<size_t>(r)].type))
                out.push_back(r);
        return out;
    }

    // An exclusion is checked when the part that carries it is chosen: one that only one of
    // the two parts carries refuses the pair in one order of choosing and not in the other.
    void CheckExclusions() {
        const uint16_t excludes = Code(EntType::ET_EXCLUDES);
        for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
            const Record& rec = records_[static_cast<size_t>(r)];
            for (const Entry& e : rec.entries) {
                if (e.type != excludes)
                    continue;
                const std::string other = Data(r, e, 0, 7);
                const std::vector<int> others = RecordsWithPart(other);
                if (others.empty()) {
                    Warning(Name(r), "excludes part number \"" + Shown(other) +
                                         "\", which no record has" + Nearest(other));
                    continue;
                }
                // Several records may share the other part number, and one of them that excludes
                // this part is enough. A record that excludes its own number finds itself here and
                // passes.
                const bool back = std::any_of(others.begin(), others.end(), [&](int o) {
                    for (const Entry& oe : records_[static_cast<size_t>(o)].entries)
                        if (oe.type == excludes && Data(o, oe, 0, 7) == rec.part)
                            return true;
                    return false;
                });
                if (!back)
                    Warning(Name(r), "excludes \"" + Shown(other) + "\", but no \"" + Shown(other) +
                                         "\" excludes " + Part(r) +
                                         ": the pair is refused only when " + Part(r) +
                                         " is chosen second");
            }
        }
    }

    // The systems of the base systems list (pool 0's walk).
    std::vector<int> Systems() const {
        std::vector<int> out;
        // Goes through Chain, so systems in pools that continue pool 0 by a link count as well.
        for (int r : Chain(0))
            if (records_[static_cast<size_t>(r)].type == Code(RecType::RT_SYSTEM))
                out.push_back(r);
        return out;
    }

    // A system pattern against a system's part number: up to the first "*" the characters
    // must equal its start, without one all 7; "#NAME" is a system group.
    bool Matches(const std::string& pattern, const std::string& system) const {
        // Group patterns leave through this branch, so a "*" in a group's name has no special
        // meaning. Only systems that the group lists as options with a resolved target are
        // compared.
        if (!pattern.empty() && pattern[0] == '#') {
            for (int g : RecordsWithPart(pattern)) {
                if (records_[static_cast<size_t>(g)].type != Code(RecType::RT_SYSGROUP))
                    continue;
                for (const Entry& e : records_[static_cast<size_t>(g)].entries)
                    if (e.type == Code(EntType::ET_OPTION) && e.target >= 0 &&
                        records_[static_cast<size_t>(e.target)].part == system)
                        return true;
                return false;  // the first system group of the name decides
            }
            return false;
        }
        const size_t star = pattern.find('*');
        // For "D38*" three characters are compared, so "D386" matches; a lone "*" compares none
        // and matches any system. Without a star the blanks of the padding count too, so a shorter
        // name does not match a longer one that begins with it.
        const size_t n = star == std::string::npos ? 7 : star;
        return pattern.compare(0, n, system, 0, n) == 0;
    }

    // Whether the record is offered with SYSTEM: the first pattern that matches decides; with
    // validity patterns and none matching, it is not offered.
    bool OfferedWith(int r, const std::string& system) const {
        // The order of the entries decides. With an invalid "D386*" followed by a valid "D3*",
        // system "D386" is turned away by the first and "D320" accepted by the second. "D486"
        // matches neither and is refused because a validity pattern was seen. With invalid
        // patterns alone it would be offered.
        bool restricted = false;
        for (const Entry& e : records_[static_cast<size_t>(r)].entries) {
            if (e.type == Code(EntType::ET_VALIDSYS)) {
                restricted = true;
                if (Matches(Data(r, e, 0, 7), system))
                    return true;
            } else if (e.type == Code(EntType::ET_INVALIDSYS) &&
                       Matches(Data(r, e, 0, 7), system)) {
                return false;
            }
        }
        return !restricted;
    }

    void CheckPatterns() {
        const std::vector<int> systems = Systems();
        for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
            const Record& rec = records_[static_cast<size_t>(r)];
            bool patterned = false, faulty = false;
            for (const Entry& e : rec.entries) {
                if (e.type != Code(EntType::ET_VALIDSYS) && e.type != Code(EntType::ET_INVALIDSYS))
                    continue;
                patterned = true;
                const std::string pattern = Data(r, e, 0, 7);
                if (!pattern.empty() && pattern[0] == '#') {
                    const std::vector<int> groups = RecordsWithPart(pattern);
                    const bool group = std::any_of(groups.begin(), groups.end(), [&](int g) {
                        return records_[static_cast<size_t>(g)].type == Code(RecType::RT_SYSGROUP);
                    });
                    if (!group) {
                        faulty = true;
                        Warning(Name(r), "the pattern \"" + Shown(pattern) +
                                             "\" names a system group that no sysgroup record has" +
                                             Nearest(pattern));
                        // A group that does not exist matches no system either; going on would
                        // bring a second warning for the same pattern.
                        continue;
                    }
                }
                const bool any = std::any_of(systems.begin(), systems.end(), [&](int sys) {
                    return Matches(pattern, records_[static_cast<size_t>(sys)].part);
                });
                faulty |= !any;
                if (!any)
                    Warning(Name(r), "the pattern \"" + Shown(pattern) +
                                         "\" matches no base system" + Nearest(pattern));
            }
            // The summary below is for records whose patterns each match some system and yet leave
            // none over, such as an invalid "*" in front of a valid "D3*". Where a pattern was
            // already reported, or there is no base system at all, it would only repeat the cause.
            // Systems themselves are exempt.
            if (!patterned || faulty || systems.empty() || rec.type == Code(RecType::RT_SYSTEM))
                continue;
            const bool offered = std::any_of(systems.begin(), systems.end(), [&](int sys) {
                return OfferedWith(r, records_[static_cast<size_t>(sys)].part);
            });
            if (!offered)
                Warning(Name(r),
                        "no base system can reach the part: its patterns leave it out "
                        "for every system");
        }
    }

    // ", did you mean "X"?" for a part number or pattern that is one or two edits from one the
    // file has; empty otherwise.
    std::string Nearest(const std::string& wanted) const {
        const std::string w(TrimPadding(wanted));
        const size_t star = w.find('*');
        const std::string stem = star == std::string::npos ? w : w.substr(0, star);
        std::string best;
        // One more than the largest limit used below, so the first candidate within its limit is
        // taken. Later ones replace it only when they are nearer; on a tie the first record stays.
        size_t bestDistance = 3;
        for (const Record& rec : records_) {
            if (IsTextGroup(rec.type))
                continue;
            std::string part(TrimPadding(rec.part));
            // For a pattern with a star only the start counts, so each part number is cut to the
            // same length before it is compared. "D396*" becomes "D396", is one edit from "D386"
            // and, being shorter than 6 characters, allows just that one.
            if (star != std::string::npos)
                part = part.substr(0, stem.size());
            const size_t d = EditDistance(stem, part);
            // One edit in a short name, two in a longer one: more suggests another name.
            const size_t limit = stem.size() < 6 ? 1 : 2;
            // Distance 0 is left out: the name is then in the file already, perhaps on a record
            // that is not a system, and suggesting it would not help.
            if (d > 0 && d <= limit && d < bestDistance) {
                bestDistance = d;
                best = Shown(rec.part);
            }
        }
        return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
    }

    // The attribute codes the windows name: the first character of headings FIRST to FIRST + 9.
    std::string AttributeCodes(uint16_t first) const {
        std::string codes;
        // A heading that is missing or empty adds nothing, so the result may have fewer than ten
        // letters. Codes uses it as a set, so the gaps do not matter.
        for (uint16_t n = first; n < first + 10; ++n)
            if (auto it = texts_.find({688, n}); it != texts_.end() && !it->second.empty())
                codes += it->second[0];
        return codes;
    }

    // Slot and bay codes outside their alphabets: such a slot or bay fits no card or device
    // the author meant for it.
    void CheckCodes() {
        const std::string slotAttrs = AttributeCodes(470), bayAttrs = AttributeCodes(460);
        for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
            const Record& rec = records_[static_cast<size_t>(r)];
            for (size_t k = 0; k < rec.entries.size(); ++k) {
                const Entry& e = rec.entries[k];
                const std::string where = Name(r) + " entry " + std::to_string(k + 1);
                const bool slot =
                    e.type == Code(EntType::ET_SLOTS) || e.type == Code(EntType::ET_NEEDSLOT);
                const bool bay =
                    e.type == Code(EntType::ET_BAYS) || e.type == Code(EntType::ET_NEEDBAY);
                if (slot) {
                    // Positions given to Data count from the end of the 6-byte head, so the size
                    // is byte 14 of the entry and the attributes are bytes 15 to 20. An entry too
                    // short to hold the size yields an empty string and is passed over.
                    const std::string size = Data(r, e, 8, 1);
                    if (!size.empty() && size != "F" && size != "S")
                        Warning(where, "slot size \"" + Printable(size) +
                                           "\" is neither F (full size) nor S (short): it is "
                                           "taken as short");
                    Codes(where, "slot attribute", Data(r, e, 9, 6), slotAttrs,
                          "headings 470 to 479");
                } else if (bay) {
                    // Up to four widths, four heights and six attributes lie one after the other,
                    // at bytes 10, 14 and 18 of the entry. Their alphabets are fixed, except for
                    // the attributes, which are compared with the headings of this very file.
                    Codes(where, "bay width", Data(r, e, 4, 4), "35", "");
                    Codes(where, "bay height", Data(r, e, 8, 4), "SHF", "");
                    Codes(where, "bay attribute", Data(r, e, 12, 6), bayAttrs,
                          "headings 460 to 469");
                }
            }
        }
    }

    void Codes(const std::string& where, const char* what, const std::string& codes,
               const std::string& alphabet, const char* table) {
        // Happens when the file has none of the headings that define the letters; each code would
        // otherwise be reported as unknown.
        if (alphabet.empty())
            return;  // no attribute table to compare with
        for (char c : codes) {
            // Blanks and NULs fill unused places and are no codes. Of the widths "38" against the
            // alphabet "35", the 3 passes and the 8 is reported as not one of 3, 5. A wrong letter
            // that occurs twice is reported twice.
            if (c == ' ' || c == 0 || alphabet.find(c) != std::string::npos)
                continue;
            std::string known;
            for (char a : alphabet) known += (known.empty() ? "" : ", ") + std::string(1, a);
            Warning(where, std::string(what) + " code \"" + Printable(std::string(1, c)) +
                               "\" is not one of " + known +
                               (*table ? std::string(" (") + table + ")" : std::string()));
        }
    }

    void ReportUnknownTypes() {
        std::map<uint16_t, std::pair<int, int>> unknown;  // type -> count, first record
        for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
            const Record& rec = records_[static_cast<size_t>(r)];
            if (IsTextGroup(rec.type))
                continue;
            for (const Entry& e : rec.entries) {
                if (EngineKnowsEntryType(e.type))
                    continue;
                // Inserts a count of 0 with this record only when the type is new, so the record
                // kept is the first that uses it while the count goes on growing. Each unknown
                // type thus makes one warning, however many entries have it.
                auto [it, fresh] = unknown.try_emplace(e.type, 0, r);
                ++it->second.first;
            }
        }
        for (auto& [type, info] : unknown) {
            Warning(Name(info.second), "entry type " + std::to_string(type) +
                                           " is not one the engine knows (" +
                                           std::to_string(info.first) + " entr" +
                                           (info.first == 1 ? "y" : "ies") + " in the file)");
        }
    }

    // A record reference found during a walk. Record and entry are held as indices because both
    // vectors still grow at that time and pointers into them would not last. The place is stored
    // as text since only the walk knows it in this form.
    struct PendingRef {
        int record;
        size_t entry;
        uint32_t v;
        std::string where;
    };
    // A link with a sound reference, kept until all pools are walked. Its place in the file is
    // taken from the terminator of the pool.
    struct LinkRef {
        int pool;
        uint32_t v;
    };

    ByteSpan file_;
    bool loaderRefuses_ = false;
    CheckReport report_;
    // The bytes really present of each block, by block number, so the length may be below what the
    // header announces.
    std::vector<ByteSpan> pools_;
    std::vector<ByteSpan> heads_;
    std::vector<Record> records_;
    std::vector<Terminator> terminators_;
    std::vector<std::map<size_t, int>> starts_;  // per pool: offset -> record (-1 terminator)
    std::vector<PendingRef> pendingRefs_;
    std::vector<LinkRef> linkRefs_;
    std::map<std::pair<uint16_t, uint16_t>, std::string> texts_;  // (group, number) -> text
};

}  // namespace

int CheckReport::errors() const {
    // Includes the refusals, which are added with the severity of an error.
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(),
                      [](const CheckFinding& f) { return f.severity == Severity::Error; }));
}

int CheckReport::warnings() const {
    return static_cast<int>(findings.size()) - errors();
}

int CheckReport::ExitStatus() const {
    // Errors outweigh warnings: one error among five warnings gives 2, warnings alone give 1, and
    // a report without either gives 0.
    return errors() ? 2 : warnings() ? 1 : 0;
}

CheckReport CheckCatalogue(ByteSpan file) {
    Checker checker(file);
    return checker.Run();
}

}  // namespace zemo
