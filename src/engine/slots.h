#pragma once
// Slot allocation: the expansion slots a system or an extension provides (entry 328) become
// resource records, and every card (entry 329) goes into the best free slot that fits it, each
// step recorded in the undo group being built. Also the slot details dialog 679.
//
//     Slots slots(cfg, windows);
//     // in DoEntry, for a 328 or 329 entry, after Level, gPartTot have been advanced:
//     int rc = slots.AdjustSlots(entry, gPartTot, DescrLineNum[Level + 1]);  // the array's
//     // index is depth + 1, so this is "the entry of the current depth Level"
//     if (rc > 0) { message 8, beep, DoUndo(2), return 4 }
//
// AdjustSlots returns 0 done, 4 no fitting slot for a card, 8 the resource records, the labels
// or the group's resource uses are exhausted. A failure on the n-th card leaves the earlier
// ones placed until the undo that follows removes them.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/catrecords.h"
#include "engine/enginewindows.h"
#include "engine/workcfg.h"
#include "platform/dialog.h"
#include "refdata/records.h"
#include "refdata/startup.h"
#include "refdata/texts.h"
#include "resources/dialogids.h"

namespace zemo {

class Slots {
  public:
    Slots(WorkConfig& cfg, EngineWindows& windows) : cfg_(cfg), windows_(windows) {}

    // Entry 328 or 329. `units` is gPartTot (it already includes the entry's own Qty);
    // `occupantLine` the line of the description of the card's record.
    [[nodiscard]] int AdjustSlots(const CatEntry& entry, int16_t units, int occupantLine);

    // 1 when every code of the card (a non-blank position) is among the slot's six codes.
    [[nodiscard]] static int CheckSlotAttr(std::string_view slotAttrs, std::string_view cardAttrs);
    // The free slot a card takes (record index), or -1: the first qualifying slot, replaced by
    // a later one of greater size code, or else of smaller width.
    [[nodiscard]] int BestSlot(const SlotDescriptor& card) const;

  private:
    [[nodiscard]] int TakeSlot(const SlotDescriptor& card, int occupantLine);
    [[nodiscard]] int CreateSlot(const CatEntry& entry, const SlotDescriptor& d);

    WorkConfig& cfg_;
    EngineWindows& windows_;
};

// Dialog 679: one slot's width, size and attributes, scrolled through the slots.
class SlotsDlgProc : public DialogProc {
  public:
    // `slotNumber`: the 0-based number of the slot to show (counting slots only).
    SlotsDlgProc(const WorkConfig& cfg, Texts& texts, const std::array<AttrName, 10>& slotTable,
                 int slotNumber)
        : cfg_(cfg), texts_(texts), table_(slotTable), CurSlotNum(slotNumber) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    void OnScroll(DialogHost& dlg, int id, ScrollAction action, int pos) override;
    // Fills the dialog for CurSlotNum.
    void InitSlots(DialogHost& dlg);

    int curSlotNum() const { return CurSlotNum; }

  private:
    const WorkConfig& cfg_;
    Texts& texts_;
    const std::array<AttrName, 10>& table_;
    int CurSlotNum;
};

}  // namespace zemo
