#pragma once
// Why a choice was refused: the engine records, beside the message or the error box it shows,
// an explanation as plain data (the part, the rule with the record that holds it, the parts of
// the configuration involved, and for slots and bays what the part needs and why each slot or
// bay does not fit), and RefusalText renders it as lines of text. The words are the
// catalogue's program texts (English by default), filled in when the refusal is recorded; each
// line says what kind of line it is, so the message line's tooltip picks the lines it shows in
// any language. The desktop shows the last one from the message line; `zemo run --explain`
// prints its lines as "why: ...".
//
//     RefusalLog log;
//     adder.SetRefusals(&log);  undo.SetRefusals(&log);
//     ... a refused choice ...
//     if (log.Serial() != seen) for (auto& l : RefusalText(texts, *log.Last())) show(l.text);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/programtexts.h"
#include "engine/catrecords.h"
#include "engine/workcfg.h"
#include "refdata/records.h"

namespace zemo {

struct Refusal {
    int message = 0;                    // the message line text shown, or the error number
    bool errorBox = false;              // `message` is an error shown in the error box
    std::string part;                   // the part refused (or the group Delete Mark kept)
    std::string rule;                   // the rule that refused it, in words
    std::string record;                 // where the rule is held: "entry 315 of HD210"
    std::vector<std::string> involved;  // parts of the configuration the rule met
    std::vector<std::string> details;   // arithmetic: what is needed, what is free and why not
};

// The lines of an explanation: "refused: ...", "rule: ... (record)", "involved: ..." for each
// part involved, then the details as they stand.
std::vector<KindLine> RefusalText(const ProgramWords& words, const Refusal& r);

// The last refusal of a run; Serial counts the refusals recorded so far.
class RefusalLog {
  public:
    void Record(Refusal r) {
        last_ = std::move(r);
        ++serial_;
    }
    const std::optional<Refusal>& Last() const { return last_; }
    uint64_t Serial() const { return serial_; }
    void Clear() { last_.reset(); }

  private:
    std::optional<Refusal> last_;
    uint64_t serial_ = 0;
};

// A part as the explanations name it: its part number (trailing blanks and zero bytes gone)
// and its quoted description, either left out when empty.
std::string PartName(const ProgramWords& words, std::string_view partNum, std::string_view descr);
std::string RecordName(const ProgramWords& words, const CatRecord& r);
// Configuration line `line` (0-based) as "line N: PART" with N counted from 1.
std::string LineName(const ProgramWords& words, const WorkConfig& cfg, int line);
// What holds a slot or bay: "line N: PART", "built-in: LABEL" or "free".
std::string OccupantName(const ProgramWords& words, const WorkConfig& cfg, uint16_t occupant);

// The slot details: the card's needs, then every slot with what holds it or why it does not
// fit (wider data width, size and attribute tests as BestSlot makes them).
std::vector<std::string> SlotDetails(const ProgramWords& words, const WorkConfig& cfg,
                                     const SlotDescriptor& card, int units);
// The same for a device and the bays (widths, heights and attributes as MatchBays tests them).
std::vector<std::string> BayDetails(const ProgramWords& words, const WorkConfig& cfg,
                                    const BayDescriptor& device, int units);

}  // namespace zemo
