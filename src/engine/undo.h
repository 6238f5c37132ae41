#pragma once
// Undo, Delete Mark and Clear: removing the last undo group, the marked group or everything,
// with the resources each group created or took released backwards and every resource index,
// label and occupant kept consistent; marking a group's lines; and the main window's controls
// while a selection list is open.
//
//     Undo undo(cfg, texts, pricing, buttons, windows);
//     undo.DoUndo(2);          // a rule failed while a choice was added: the group goes
//     undo.DoUndo(1);          // command 222
//     undo.DoClear();          // command 221
//     undo.MarkLines(wLine);   // a click on line wLine
//     undo.DeleteLines();      // command 225; the caller reprices (EnginePricing::ReCalc)
//     undo.ChangeCntls(0);     // a selection list opens; ChangeCntls(1) when it closes
//
// Messages go to the message line (Texts::msg1): 20 (undo of the system while a list is open),
// 35 (delete of the system group while others exist or a list is open), 36 (delete of a group
// whose created slot or bay a later group has taken).

#include <cstdint>

#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/enginewindows.h"
#include "engine/refusal.h"
#include "engine/workcfg.h"
#include "refdata/texts.h"

namespace zemo {

// The messages of refused Undo and Delete Mark commands.
namespace undomsg {
inline constexpr int kSystemStaysWhileListOpen = 20;  // Undo of the system while a list is open
inline constexpr int kSystemGroupStays = 35;  // Delete of the system group: others, or a list open
inline constexpr int kCreatedResourceTaken = 36;  // a later group holds a slot or bay it created
}  // namespace undomsg

class Undo {
  public:
    Undo(WorkConfig& cfg, Texts& texts, EnginePricing& pricing, MainButtons& buttons,
         EngineWindows& windows)
        : cfg_(cfg), texts_(texts), pricing_(pricing), buttons_(buttons), windows_(windows) {}

    // Frees what group g took and removes what it created, its uses visited from the last to
    // the first (a slot taken by a card of the same group is freed before it is removed).
    void ReleaseGroup(int g);
    // Removes resource record `index`: its label, the later records and every use index above
    // it move down by one; the side windows are rebuilt.
    void DeleteResource(int index);

    // Removes the last group (reason 1 the Undo command, 2 a failed rule). Returns 0.
    int DoUndo(int reason);
    // Empties the configuration.
    void DoClear();
    // Toggles the mark of the group holding line wLine and unmarks every other group.
    void MarkLines(int wLine);
    // Marks the group after (direction > 0) or before (direction < 0) the marked one, or the
    // first (last) group when none is marked: a group chosen from the keyboard, as a click
    // would choose it. False when there is no such group; the marks then stay as they are.
    bool MarkNextGroup(int direction);
    // Removes the marked group: 0 deleted or cleared, 4 refused (message 35 or 36), 2 nothing
    // is marked.
    [[nodiscard]] int DeleteLines();
    // Releases group g (first line f, n lines) and removes its undo record: 0, or 4 with
    // message 36 when CheckDel refuses. The lines are moved by DeleteLines.
    [[nodiscard]] int UpdEnv(int g, int firstLine, int lineCount);
    // 4 with message 36 when a later group has taken a resource that group g created, else 0.
    [[nodiscard]] int CheckDel(int g);
    // 0: a selection list opened (category buttons off, 206 and 221 grayed); 1: it closed.
    void ChangeCntls(int enable);
    // Where the explanations of refused Undo and Delete Mark commands go; none without one.
    void SetRefusals(RefusalLog* log) { refusals_ = log; }

  private:
    // Removes resource record `index` as DeleteResource does, renumbering only group
    // `ownGroup`'s uses and noting the removal in `removed`, so that the other groups' uses
    // are renumbered once for every removal (RenumberUses).
    void RemoveResource(int index, int ownGroup, class Removals& removed);
    void RenumberUses(const class Removals& removed, int exceptGroup);
    // The side windows, once after resources were removed: the window whose last resource went
    // last is rebuilt last, so that its message is the one left in the message line.
    void RebuildWindows(const class Removals& removed);

    WorkConfig& cfg_;
    Texts& texts_;
    EnginePricing& pricing_;
    MainButtons& buttons_;
    // The group's description as explanations name it: its first line.
    std::string GroupName(int g) const;
    void Explain(int message, int g, std::string rule, std::vector<std::string> involved);

    EngineWindows& windows_;
    RefusalLog* refusals_ = nullptr;
};

}  // namespace zemo
