#pragma once
// The selection lists: which catalogue records may be offered for the current system (system
// patterns, system groups, CATONLY records), the list of a category and the member list of a
// category record, the way from a list position back to its record (a member that is not valid
// replaced by its next valid namesake), the choice handed to AddPart, and the parts list
// dialog 259 that runs it all.
//
//     list.CurType = 303;  list.GetIdx();           // what the dispatcher sets
//     LISTPARTSDLGPROC proc(list);
//     ui.RunDialog(kPartsDialog, proc);              // 0 closed after a choice, 1 cancelled

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/addpart.h"
#include "engine/dialoghelp.h"
#include "engine/enginewindows.h"
#include "engine/infoline.h"
#include "engine/listitems.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/dialog.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "resources/dialogids.h"

namespace zemo {

class PartSelection {
  public:
    PartSelection(const Catalogue& cat, WorkConfig& cfg, Texts& texts, ListPrices& prices,
                  PartAdder& adder, Undo& undo, InfoLine& info, EngineWindows& windows)
        : cat_(cat),
          cfg_(cfg),
          texts_(texts),
          prices_(prices),
          adder_(adder),
          undo_(undo),
          info_(info),
          windows_(windows) {}

    // 0 when the record may be offered for the current system, 8 when not.
    [[nodiscard]] int ValidPart(const CatRecord& record) const;
    // 0 when the current system is a member of the system group the 7-character pattern names
    // (member part numbers compared over their first n characters), 8 otherwise.
    [[nodiscard]] int CheckSysGroup(int n, std::string_view pattern) const;
    // 0 with `record` replaced by the next valid record of its pool with the same part number,
    // 4 when there is none (record unchanged).
    [[nodiscard]] int SearchRest(CatRecord& record) const;

    // CurIdx from CurType: the pool the category lives in (3 for any other type).
    void GetIdx();

    // Fills the dialog with the plain list of CurType (also the way back from a member list).
    void InitParts(DialogHost& dlg);
    // 1 when the found record s is a category and the list now shows its members, else 0.
    [[nodiscard]] int Do_Category(DialogHost& dlg);
    // 1 with s the record at the list's selection, 0 when nothing is selected.
    [[nodiscard]] int FindPart(DialogHost& dlg);
    // The choice: 0 added or a category opened, > 0 failed (8 when nothing is selected).
    [[nodiscard]] int DoSelection(DialogHost& dlg);

    // The records of the list's entries, in list order (what FindPart counts through), as the
    // list was last filled.
    const std::vector<CatRecord>& ListedRecords() const { return listed_; }
    // The record at list position `index`, as FindPart finds it; null when there is none.
    CatRecord RecordAt(int index) const;
    // The help panel of that record (FindHelpPanel), looked up the first time it is asked for
    // and kept while the list stays filled; empty when there is none.
    std::string_view HelpPanelAt(int index) const;

    // The help that dialog 259's Help button uses; without it the button stays disabled.
    void SetHelp(DialogHelp& help) { help_ = &help; }
    DialogHelp& help() { return *help_; }

    Texts& texts() { return texts_; }
    WorkConfig& cfg() { return cfg_; }
    Undo& undo() { return undo_; }
    InfoLine& info() { return info_; }
    EngineWindows& windows() { return windows_; }

    uint16_t CurType = 300;
    int16_t CurIdx = 0;
    bool CatOn = false;
    CatRecord CatPart;
    int16_t PartIndx = 0;
    CatRecord s;  // the record the last search found

  private:
    bool Matches(std::string_view pattern) const;
    // Calls `visit` for each record the list shows, in order, until it returns false.
    template <typename Visit>
    void ForEachListed(Visit visit) const;
    void AddItem(DialogHost& dlg, const CatRecord& record);
    // Fills the list with what ForEachListed visits, keeping the records.
    void FillList(DialogHost& dlg);

    const Catalogue& cat_;
    WorkConfig& cfg_;
    Texts& texts_;
    ListPrices& prices_;
    PartAdder& adder_;
    Undo& undo_;
    InfoLine& info_;
    EngineWindows& windows_;
    NoDialogHelp noHelp_;
    DialogHelp* help_ = &noHelp_;
    // The records of the list's entries, in list order, kept when the list is filled so that a
    // selection does not walk the category again.
    std::vector<CatRecord> listed_;
    // Their help panels, as far as a selection asked for them.
    struct KnownPanel {
        bool known = false;
        std::string_view panel;
    };
    mutable std::vector<KnownPanel> panels_;
};

// Dialog 259: ends with 0 when it closed after a choice (also a failed one), 1 when cancelled
// or closed from the system menu.
class LISTPARTSDLGPROC : public DialogProc {
  public:
    explicit LISTPARTSDLGPROC(PartSelection& list) : list_(list) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    void OnClose(DialogHost& dlg) override;
    int CancelId() const override { return partsdlg::Cancel; }
    // The records listed.
    std::vector<ListedEntry> ListedEntries(int listId) const override;

  private:
    void Choose(DialogHost& dlg);
    void Close(DialogHost& dlg, int result);
    void UpdateHelp(DialogHost& dlg);

    PartSelection& list_;
};

}  // namespace zemo
