#pragma once
// Bay allocation: the drive bays a system or an extension provides (entry 317) become resource
// records, and every device (entry 318) goes into the best free bay that accepts its width,
// height and attributes, each step recorded in the undo group being built. Also the bay
// details dialog 240.
//
//     Bays bays(cfg, windows);
//     int rc = bays.AdjustBays(entry, gPartTot, DescrLineNum[Level + 1]);  // as AdjustSlots
//     if (rc > 0) { message 9, beep, DoUndo(2), return 4 }
//
// AdjustBays returns 0 done, 4 no accepting bay for a device, 8 the resource records, the
// labels or the group's resource uses are exhausted.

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

// The codes of a bay (what it accepts and offers) or of a device (its width and height in the
// first position, what it requires). Blank positions hold no code.
struct BayCodes {
    std::string_view BayWidths;   // 4
    std::string_view BayHeights;  // 4
    std::string_view BayAttrs;    // 6
};

class Bays {
  public:
    Bays(WorkConfig& cfg, EngineWindows& windows) : cfg_(cfg), windows_(windows) {}

    // Entry 317 or 318; `units` and `occupantLine` as for AdjustSlots.
    [[nodiscard]] int AdjustBays(const CatEntry& entry, int16_t units, int occupantLine);

    // 1 when the bay accepts the device: its width and height codes are among the bay's, each of
    // its attribute codes is among the bay's, and it has at least one attribute code.
    [[nodiscard]] static int MatchBays(const BayCodes& bay, const BayCodes& device);
    // 1 when the candidate should replace the best bay so far: at some position of the widths,
    // heights or attributes the candidate holds a blank where the best holds a code.
    [[nodiscard]] static int CompareBays(const BayCodes& candidate, const BayCodes& best);
    // The free bay a device takes (record index), or -1.
    [[nodiscard]] int BestBay(const BayCodes& device) const;
    BayCodes CodesOf(int resIdx) const;

  private:
    WorkConfig& cfg_;
    EngineWindows& windows_;
};

// Dialog 240: one bay's accepted widths, heights and attributes, scrolled through the bays.
class BaysDlgProc : public DialogProc {
  public:
    BaysDlgProc(const WorkConfig& cfg, Texts& texts, const std::array<AttrName, 10>& bayTable,
                int bayNumber)
        : cfg_(cfg), texts_(texts), table_(bayTable), CurBayNum(bayNumber) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    void OnScroll(DialogHost& dlg, int id, ScrollAction action, int pos) override;
    // Fills the dialog for CurBayNum.
    void InitBays(DialogHost& dlg);

    int curBayNum() const { return CurBayNum; }

  private:
    const WorkConfig& cfg_;
    Texts& texts_;
    const std::array<AttrName, 10>& table_;
    int CurBayNum;
};

}  // namespace zemo
