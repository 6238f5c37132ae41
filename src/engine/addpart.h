#pragma once
// Adding a chosen record to the working configuration: one undo group per choice, the record's
// own line, then a depth-first walk of its attribute entries: included parts become further
// lines with their own entries, optional parts and exclusive option groups are asked in
// dialogs 408 and 430, text lines are written, exclusions and maximum counts are checked, and
// slots and bays are created or taken. A rule that fails undoes the whole choice; the line
// limit, a repeated part number and a walk too deep stop it and keep what was written.
//
//     PartAdder adder(cfg, texts, pricing, prices, ui, errors, slots, bays, undo);
//     int rc = adder.AddPart(record, 303);   // 0 added, 4 refused (message shown), 8 error box
//
// Refusals and the messages they leave in the message line (Texts::msg1), each with a beep:
//     3   498 lines in use; a 201st undo group; an 11th pending group heading (choice undone)
//     8   no fitting slot, or the resource records, labels or the group's 50 uses exhausted
//     9   the same for bays
//     11  an excluded part number is in the configuration (entry 315)
//     12  more lines with the owner's part number than its entry 316 allows
// Errors 14 (a part number repeats on the walk path, named in the box) and 15 (more than nine
// part numbers on the path, or deeper than nine levels) go to the error box.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errorreport.h"
#include "engine/bays.h"
#include "engine/dialoghelp.h"
#include "engine/enginepricing.h"
#include "engine/listitems.h"
#include "engine/optiondlgs.h"
#include "engine/refusal.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/ui.h"
#include "refdata/records.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kMaxLevel = 9;      // DoEntry refuses a deeper entry (error 15)
inline constexpr int kMaxPathParts = 9;  // part numbers on the walk path (one more: error 15)
inline constexpr int kMaxPendingGroups = 10;
inline constexpr int kExclGroups = 5;

// Who answers the two option dialogs in place of the user, while a configuration is built
// from a list of parts: the dialogs are then not shown.
class OptionAnswers {
  public:
    // ChooseMember's answer when the group must be answered and none of its members will do:
    // the whole choice is refused.
    static constexpr int kRefuse = -2;

    virtual ~OptionAnswers() = default;
    // Whether optional part `option` of `owner` is taken (Yes in dialog 408).
    virtual bool TakeOption(const CatRecord& owner, const CatRecord& option) = 0;
    // The member of exclusive group `group` of `owner` taken: its position in `members` (the
    // records of the group's entries in order), -1 for none (No), or kRefuse. `required`: the
    // group has no No.
    virtual int ChooseMember(const CatRecord& owner, int group,
                             const std::vector<CatRecord>& members, bool required) = 0;
};

class PartAdder {
  public:
    PartAdder(WorkConfig& cfg, Texts& texts, EnginePricing& pricing, ListPrices& prices, Ui& ui,
              ErrorReporter& errors, Slots& slots, Bays& bays, Undo& undo)
        : cfg_(cfg),
          texts_(texts),
          pricing_(pricing),
          prices_(prices),
          ui_(ui),
          errors_(errors),
          slots_(slots),
          bays_(bays),
          undo_(undo) {}

    // The help that the option dialogs' Help buttons use; without it they stay disabled.
    void SetHelp(DialogHelp& help) { help_ = &help; }
    // Where every refusal's explanation is recorded; without one none is.
    void SetRefusals(RefusalLog* log) { refusals_ = log; }
    // Who answers the option dialogs instead of the user; nullptr: the dialogs are shown.
    void SetOptionAnswers(OptionAnswers* answers) { answers_ = answers; }

    // Adds record `s` chosen from the list of category `curType`: 0 added, 4 stopped with a
    // message, 8 stopped by error 14 or 15.
    [[nodiscard]] int AddPart(const CatRecord& s, uint16_t curType);

    // One attribute entry of `owner`, with everything below it: 0, 4 or 8.
    [[nodiscard]] int DoEntry(const CatEntry& entry, const CatRecord& owner);
    // The record's description into line curline, after any pending group headings; a group
    // record is only queued. 0, or 4 when the line limit stops it (or the queue is full).
    [[nodiscard]] int DispDescr(const CatRecord& record);
    // Advances curline and the group's LineCount: 0, or 4 with message 3 at 498 lines.
    [[nodiscard]] int StepCount();
    // Pushes the record's part number on the walk path: 0, or 8 after error 14 or 15.
    [[nodiscard]] int CheckRecursion(const CatRecord& record);
    // 8 when a line carries the part number of the 315 entry, else 0.
    [[nodiscard]] int CrossCheck(const CatEntry& entry) const;
    // The first line carrying the part number of the 315 entry, or -1.
    [[nodiscard]] int ExcludedLine(const CatEntry& entry) const;
    // 8 when more lines carry the owner's part number than the 316 entry allows, else 0.
    [[nodiscard]] int TestMax(const CatEntry& entry, const CatRecord& owner) const;
    // An optional part (309): dialog 408; Yes adds it like an included part. 0, 4 or 8.
    [[nodiscard]] int DoOption(const CatEntry& entry, const CatRecord& owner);
    // The first member entry of exclusive group k of `owner`: dialog 430; a taken member is
    // added like an included part. 0, 4 or 8.
    [[nodiscard]] int DoExOption(const CatEntry& entry, const CatRecord& owner);

    // The walk state. Level is the depth of the entry being walked (-1 for the chosen record);
    // DescrLineNum is indexed by depth + 1.
    uint16_t CurType = 300;
    int16_t Level = -1;
    int16_t gPartTot = 1;  // units of the record being walked
    int16_t gDupTot = 0;
    std::array<std::array<char, kPartNumChars>, kMaxPathParts + 1> gDupCheck{};
    std::array<std::array<char, kExclGroups>, kMaxLevel + 2> UniqueOptions{};
    int16_t PendingGroups = 0;
    std::array<CatRecord, kMaxPendingGroups> PendingPNs{};
    std::array<int16_t, kMaxLevel + 3> DescrLineNum{};

  private:
    // The part line of an added record r: unless r is a group record, its part number, price
    // and quantity digit when its part number is displayed, then StepCount.
    [[nodiscard]] int CompletePartLine(const CatRecord& r, int qty);
    // CheckRecursion, DispDescr, CompletePartLine and the record's own entries.
    [[nodiscard]] int AddRecord(const CatRecord& r, int qty);
    [[nodiscard]] int WalkEntries(const CatRecord& r);
    // Message, beep, the whole choice undone; returns 4.
    int Refuse(int message);
    // Message and beep.
    void Warn(int message);
    void WriteDescr(const std::string_view text);
    int16_t& DescrLineAt(int depth);
    // Records an explanation of the refusal about to be shown, naming the chosen part; when
    // the choice is `undone` in the base system's own group while its selection list is open,
    // notes that the group stays.
    void Explain(Refusal r, bool undone);
    void ExplainLineLimit(std::string rule, std::string detail, bool undone);
    void ExplainPath(int error, std::string rule, const CatRecord& record);
    // The part numbers on the walk path, as explanations name them.
    std::vector<std::string> PathParts() const;
    void ExplainEntry(const CatEntry& entry, const CatRecord& owner, int rc);
    // The member of exclusive group k of `owner` that OptionAnswers takes, into `block`:
    // 1 taken, 0 none, 4 the choice refused and undone.
    int AnsweredMember(const CatRecord& owner, uint16_t k, ExOptBlock& block);

    WorkConfig& cfg_;
    Texts& texts_;
    EnginePricing& pricing_;
    ListPrices& prices_;
    Ui& ui_;
    ErrorReporter& errors_;
    Slots& slots_;
    Bays& bays_;
    Undo& undo_;
    NoDialogHelp noHelp_;
    DialogHelp* help_ = &noHelp_;
    RefusalLog* refusals_ = nullptr;
    OptionAnswers* answers_ = nullptr;
    CatRecord chosen_;
};

// Whether a record is a group heading (320).
bool IsGroupRecord(const CatRecord& r);

}  // namespace zemo
