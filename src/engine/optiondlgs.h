#pragma once
// The two dialogs that the walk of a choice asks: dialog 408 offers one optional part (Yes or
// No), dialog 430 lists the members of an exclusive option group, of which the user takes one
// or none (No is disabled when the group must be answered). Also the block that dialog 430
// works on and the look-up of the member at a list position.
//
//     ExOptBlock block;  block.GroupNum = k;  block.OwnerRec = owner;
//     CHOOSEEXOPTIONDLGPROC proc(texts, prices, block, CurType, help);
//     if (ui.RunDialog(kExOptionDialog, proc) == 1 && LocateExOption(block)) ... block.ChosenRec

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/dialoghelp.h"
#include "engine/listitems.h"
#include "platform/dialog.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "resources/dialogids.h"

namespace zemo {

// What dialog 430 works on (pExParts while it is open).
struct ExOptBlock {
    uint16_t MemberCount = 0;  // the owner's entries of the group, counted by the dialog
    uint16_t GroupNum = 0;     // the group k, 0 to 4 (the entry type)
    uint16_t SelIndex = 0;     // position of the selected member among the group's entries
    uint16_t reserved = 0;
    CatRecord OwnerRec;
    CatEntry ChosenEntry;  // set by LocateExOption
    CatRecord ChosenRec;   // the record ChosenEntry references
};

// Finds the member at SelIndex among the owner's entries of type GroupNum: 1 with ChosenEntry
// and ChosenRec set, 0 when the group has fewer members.
int LocateExOption(ExOptBlock& block);

// Dialog 408: ends with 1 for Yes, 0 for No, Cancel or Close.
class CHOOSEOPTIONDLGPROC : public DialogProc {
  public:
    // Help is enabled when `help` finds a panel for the option's part number or, failing that,
    // the owner's.
    CHOOSEOPTIONDLGPROC(Texts& texts, ListPrices& prices, CatRecord owner, CatRecord option,
                        uint16_t curType, DialogHelp& help)
        : texts_(texts),
          prices_(prices),
          owner_(owner),
          option_(option),
          curType_(curType),
          help_(help) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;

  private:
    Texts& texts_;
    ListPrices& prices_;
    CatRecord owner_;
    CatRecord option_;
    uint16_t curType_;
    DialogHelp& help_;
};

// Dialog 430: ends with 1 when a member is taken (block.SelIndex tells which), 0 for none.
class CHOOSEEXOPTIONDLGPROC : public DialogProc {
  public:
    // Help is enabled when `help` finds a panel for the selected member's record or the owner.
    CHOOSEEXOPTIONDLGPROC(Texts& texts, ListPrices& prices, ExOptBlock& block, uint16_t curType,
                          DialogHelp& help)
        : texts_(texts), prices_(prices), block_(block), curType_(curType), help_(help) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    // The group's members listed.
    std::vector<ListedEntry> ListedEntries(int listId) const override;

    // Fills the member list and selects the member at SelIndex.
    void DispExOpts(DialogHost& dlg);

  private:
    void UpdateHelp(DialogHost& dlg);

    Texts& texts_;
    ListPrices& prices_;
    ExOptBlock& block_;
    uint16_t curType_;
    DialogHelp& help_;
    // The help panels of the owner and of the members by position, each looked up once while
    // the dialog is open (a selection change asks again).
    struct KnownPanel {
        bool known = false;
        std::string_view panel;
    };
    KnownPanel ownerPanel_;
    std::vector<KnownPanel> memberPanels_;
};

}  // namespace zemo
