/*
 * Runs the two questions asked about optional parts: a Yes or No on a single option, and a pick of
 * one member from an exclusive group. Both dialogs fill their texts in OnInit and report the
 * answer through the value given to End. The group dialog shares an ExOptBlock with its caller: a
 * list selection sets SelIndex, LocateExOption turns that into the chosen record, and the help
 * state follows from the record.
 */
#include "engine/optiondlgs.h"

#include "engine/catrecords.h"
#include "engine/dlgtexts.h"

namespace zemo {

namespace {

// The members of the owner's group `k`, in entry order.
std::vector<CatRecord> GroupMembers(const CatRecord& owner, uint16_t k) {
    // Keeps every matching entry, even one whose target is null, so that position n here is the
    // member LocateExOption finds for SelIndex n. Dropping entries in only one of the two places
    // would make the list and the choice disagree.
    std::vector<CatRecord> members;
    for (CatEntry e : owner.entries()) {
        if (e.EntType() == k)
            members.push_back(e.Target());
    }
    return members;
}

}  // namespace

int LocateExOption(ExOptBlock& block) {
    int count = 0;
    for (CatEntry e : block.OwnerRec.entries()) {
        if (e.EntType() != block.GroupNum)
            continue;
        // The count advances on matching entries only. With entry types 1, 0, 1, GroupNum 1 and
        // SelIndex 1, the first entry raises the count to 1, the second is skipped and the third
        // is taken.
        if (count++ == block.SelIndex) {
            block.ChosenEntry = e;
            block.ChosenRec = e.Target();
            return 1;
        }
    }
    // ChosenEntry and ChosenRec keep their earlier values here, so only the return value tells a
    // miss from a hit.
    return 0;
}

void CHOOSEOPTIONDLGPROC::OnInit(DialogHost& dlg) {
    using namespace optiondlg;
    dlg.SetTitle(HeadingText(texts_, 350, 30));
    dlg.SetText(Label1, HeadingText(texts_, 351, 35));
    dlg.SetText(Label2, HeadingText(texts_, 352, 35));
    SetButtonText(dlg, texts_, Yes);
    SetButtonText(dlg, texts_, No);
    SetButtonText(dlg, texts_, Help);
    dlg.SetText(OwnerDescr, owner_.Descr());
    dlg.SetText(OptionDescr, option_.Descr());
    if (prices_.PriceInSelection) {
        dlg.SetText(PriceName, prices_.DescriptorName());
        dlg.SetText(Price, ListPriceText(option_, curType_, prices_, "-"));
    }
    // The owner is asked only when the option has no panel of its own.
    dlg.Enable(Help,
               help_.TestHelp(option_.PartNum()) == 1 || help_.TestHelp(owner_.PartNum()) == 1);
}

void CHOOSEOPTIONDLGPROC::OnCommand(DialogHost& dlg, int id, Notify) {
    using namespace optiondlg;
    // Yes, No and Help are ignored while their button is disabled. The cancel command has no such
    // test, so it can end the dialog at any time.
    if (id == Yes && dlg.IsEnabled(Yes))
        dlg.End(1);
    else if ((id == No && dlg.IsEnabled(No)) || id == kIdCancelCommand)
        dlg.End(0);
    else if (id == Help && dlg.IsEnabled(Help))
        help_.ShowHelpPan();
}

void CHOOSEEXOPTIONDLGPROC::OnInit(DialogHost& dlg) {
    using namespace optiondlg;
    dlg.SetTitle(HeadingText(texts_, 152, 30));
    dlg.SetText(ExLabel1, HeadingText(texts_, 153, 80));
    dlg.SetText(ExLabel2, HeadingText(texts_, 154, 80));
    if (prices_.PriceInSelection)
        dlg.SetText(ExPriceName, prices_.DescriptorName());
    SetButtonText(dlg, texts_, Yes);
    SetButtonText(dlg, texts_, No);
    SetButtonText(dlg, texts_, Help);
    // The selection and the remembered panels are reset before DispExOpts, which selects SelIndex
    // and asks for help on it.
    block_.SelIndex = 0;
    block_.reserved = 0;
    ownerPanel_ = {};
    memberPanels_.clear();
    dlg.SetText(OwnerDescr, block_.OwnerRec.Descr());
    // An entry of type GroupNum + 10 is a marker and not a member: for group 2, an entry of type
    // 12 disables No. It is neither counted nor listed.
    for (CatEntry e : block_.OwnerRec.entries()) {
        if (e.EntType() == block_.GroupNum)
            ++block_.MemberCount;
        else if (e.EntType() == block_.GroupNum + 10)
            dlg.Enable(No, false);  // the group must be answered
    }
    DispExOpts(dlg);
}

void CHOOSEEXOPTIONDLGPROC::DispExOpts(DialogHost& dlg) {
    using namespace optiondlg;
    dlg.ListReset(List);
    for (const CatRecord& member : GroupMembers(block_.OwnerRec, block_.GroupNum))
        dlg.ListAdd(List, FormatLboxItemText(prices_.PriceInSelection, member, curType_, prices_));
    dlg.ListSelect(List, block_.SelIndex);
    // Refreshes ChosenRec for the row just selected; UpdateHelp reads it and so must come
    // afterwards.
    LocateExOption(block_);
    UpdateHelp(dlg);
    dlg.SetFocus(List);
}

void CHOOSEEXOPTIONDLGPROC::UpdateHelp(DialogHost& dlg) {
    // Looks a panel up on first use and remembers the result, also when it is empty, so a record
    // without help is not searched again.
    auto panel = [](KnownPanel& k, const CatRecord& record) {
        if (!k.known)
            k = {true, record ? FindHelpPanel(record) : std::string_view()};
        return k.panel;
    };
    bool member = false;
    if (block_.ChosenRec) {
        // Grows only as far as the highest position selected: picking position 4 first makes five
        // slots, of which four stay unknown.
        if (memberPanels_.size() <= block_.SelIndex)
            memberPanels_.resize(block_.SelIndex + size_t{1});
        member = help_.UsePanel(panel(memberPanels_[block_.SelIndex], block_.ChosenRec)) == 1;
    }
    dlg.Enable(
        optiondlg::Help,
        member || (block_.OwnerRec && help_.UsePanel(panel(ownerPanel_, block_.OwnerRec)) == 1));
}

void CHOOSEEXOPTIONDLGPROC::OnCommand(DialogHost& dlg, int id, Notify code) {
    using namespace optiondlg;
    if (id == List) {
        const int sel = dlg.ListSelection(List);
        if (sel < 0 || (code != Notify::SelChange && code != Notify::DblClick))
            return;
        // The index is stored before the double click is handled, so that the dialog ends on the
        // row clicked and not on the one selected before. The cast is sound because negative
        // selections have already returned.
        block_.SelIndex = static_cast<uint16_t>(sel);
        LocateExOption(block_);
        if (code == Notify::DblClick)
            dlg.End(1);
        else
            UpdateHelp(dlg);
    } else if (id == Yes && dlg.IsEnabled(Yes)) {
        dlg.End(1);
    } else if ((id == No && dlg.IsEnabled(No)) || id == kIdCancelCommand) {
        // Cancel ends without a member also when No is disabled.
        dlg.End(0);
    } else if (id == Help && dlg.IsEnabled(Help)) {
        help_.ShowHelpPan();
    }
}

std::vector<ListedEntry> CHOOSEEXOPTIONDLGPROC::ListedEntries(int listId) const {
    if (listId != optiondlg::List)
        return {};
    return ListedEntriesOf(GroupMembers(block_.OwnerRec, block_.GroupNum));
}

}  // namespace zemo
