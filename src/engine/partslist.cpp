/*
 * Decides which catalogue records may be offered for the current system, lists them in the parts
 * dialog and hands the chosen one to the part adder. PartSelection holds the state: CurType and
 * CurIdx must be set before the dialog opens, CatOn tells whether the plain list or the members of
 * CatPart are shown, and listed_ ties list positions to records. The dialog class turns commands
 * into calls on that object and decides after each choice whether to stay open.
 */
#include "engine/partslist.h"

#include <algorithm>

#include "engine/catrecords.h"
#include "engine/dlgtexts.h"

namespace zemo {

namespace {

bool HasEntry(const CatRecord& r, EntType type) {
    for (CatEntry e : r.entries()) {
        if (e.EntType() == Code(type))
            return true;
    }
    return false;
}

// Categories whose list stays open for further choices.
bool StaysOpen(uint16_t type) {
    const RecordTypeInfo* info = FindRecordType(type);
    return info && info->staysOpen;
}

}  // namespace

// The group is looked up by its whole name, including any '*', while its members are compared with
// the system over n characters only. A pattern starting "#AB*" arrives with n = 3, so a member
// sharing the system's first three characters is enough.
int PartSelection::CheckSysGroup(int n, std::string_view pattern) const {
    const std::string_view sys = cfg_.areas().SysPartNum();
    const size_t len = static_cast<size_t>(std::clamp(n, 0, kPartNumChars));
    for (CatRecord r : PoolRecords(cat_, 7)) {
        if (r.RecType() != Code(RecType::RT_SYSGROUP) || r.PartNum() != pattern.substr(0, 7))
            continue;
        for (CatEntry e : r.entries()) {
            if (e.EntType() != Code(EntType::ET_OPTION))
                continue;
            const CatRecord member = e.Target();
            if (member && member.PartNum().substr(0, len) == sys.substr(0, len))
                return 0;
        }
        return 8;  // only the first group with the name counts
    }
    return 8;
}

// The characters before the first '*' must equal the start of the system's part number: "HD2*"
// compares three characters, and a '*' in first place matches every system. Without a '*' the full
// length counts. A pattern that is too short matches nothing, which also makes pattern[0] readable
// below.
bool PartSelection::Matches(std::string_view pattern) const {
    if (pattern.size() < static_cast<size_t>(kPartNumChars))
        return false;
    const size_t star = pattern.substr(0, kPartNumChars).find('*');
    const int n = star == std::string_view::npos ? kPartNumChars : static_cast<int>(star);
    if (pattern[0] == '#')
        return CheckSysGroup(n, pattern) == 0;
    return pattern.substr(0, static_cast<size_t>(n)) ==
           cfg_.areas().SysPartNum().substr(0, static_cast<size_t>(n));
}

// Entries are tried in order and the first pattern that matches decides, so an exclusion has to
// stand before a wider pattern that would admit the same system.
int PartSelection::ValidPart(const CatRecord& record) const {
    // CATONLY records pass only while a category's member list is shown.
    if (!CatOn && HasEntry(record, EntType::ET_CATONLY))
        return 8;
    bool hasValidPatterns = false;
    for (CatEntry e : record.entries()) {
        if (e.EntType() == Code(EntType::ET_VALIDSYS)) {
            hasValidPatterns = true;
            if (Matches(EntryName7(e)))
                return 0;
        } else if (e.EntType() == Code(EntType::ET_INVALIDSYS)) {
            if (Matches(EntryName7(e)))
                return 8;
        }
    }
    // With no match, a record that names valid systems is refused, while one with only exclusions,
    // or with no patterns, is accepted.
    return hasValidPatterns ? 8 : 0;
}

// The search starts after `record` and runs forward only, so an earlier namesake is not
// considered.
int PartSelection::SearchRest(CatRecord& record) const {
    const std::string_view pn = record.PartNum();
    for (CatRecord r = record.Next(); r; r = r.Next()) {
        if (r.PartNum() == pn && ValidPart(r) == 0) {
            record = r;
            return 0;
        }
    }
    return 4;
}

// Pool 7, where CheckSysGroup finds the system groups, is not used for a list; it falls back to 3
// just as an unknown category does.
void PartSelection::GetIdx() {
    const int pool = PoolOfCategory(CurType);
    CurIdx = static_cast<int16_t>(pool < 0 || pool == 7 ? 3 : pool);
}

template <typename Visit>
void PartSelection::ForEachListed(Visit visit) const {
    if (CatOn) {
        if (!CatPart)
            return;
        for (CatEntry e : CatPart.entries()) {
            if (e.EntType() != Code(EntType::ET_OPTION))
                continue;
            // A local copy, because SearchRest overwrites it with the valid namesake; `visit` then
            // receives the substitute and not the record the entry references.
            CatRecord member = e.Target();
            if (!member || (ValidPart(member) != 0 && SearchRest(member) != 0))
                continue;
            if (!visit(member))
                return;
        }
        return;
    }
    for (CatRecord r : PoolRecords(cat_, CurIdx)) {
        if (r.RecType() == CurType && ValidPart(r) == 0 && !visit(r))
            return;
    }
}

CatRecord PartSelection::RecordAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= listed_.size())
        return {};
    return listed_[static_cast<size_t>(index)];
}

std::string_view PartSelection::HelpPanelAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= listed_.size())
        return {};
    // The resize has an effect only on the first request after FillList, which empties both
    // vectors together so that no panel is kept for a record of the previous list.
    panels_.resize(listed_.size());
    KnownPanel& k = panels_[static_cast<size_t>(index)];
    if (!k.known)
        k = {true, FindHelpPanel(listed_[static_cast<size_t>(index)])};
    return k.panel;
}

void PartSelection::AddItem(DialogHost& dlg, const CatRecord& record) {
    dlg.ListAdd(partsdlg::List,
                FormatLboxItemText(prices_.PriceInSelection, record, CurType, prices_));
}

// Each record is stored in listed_ as its item is added, in the same order. FindPart relies on
// this when it turns a list position into a record.
void PartSelection::FillList(DialogHost& dlg) {
    dlg.ListReset(partsdlg::List);
    listed_.clear();
    panels_.clear();
    ForEachListed([&](const CatRecord& r) {
        listed_.push_back(r);
        AddItem(dlg, r);
        return true;
    });
}

void PartSelection::InitParts(DialogHost& dlg) {
    using namespace partsdlg;
    // Must be cleared before FillList, which would otherwise list the members of CatPart again on
    // the way back from a category.
    CatOn = false;
    const int title = CategoryTitleHeading(CurType);
    dlg.SetTitle(title < 0 ? std::string() : HeadingText(texts_, title, 30));
    dlg.SetText(Label, HeadingText(texts_, 176, 80));
    if (prices_.PriceInSelection)
        dlg.SetText(PriceName, prices_.DescriptorName());
    SetButtonText(dlg, texts_, Enter);
    SetButtonText(dlg, texts_, Cancel);
    SetButtonText(dlg, texts_, Help);
    // Close makes the matching call with 1 when the dialog ends.
    undo_.ChangeCntls(0);
    FillList(dlg);
    PartIndx = 0;
    dlg.ListSelect(List, 0);
    if (dlg.ListCount(List) == 0)
        dlg.Enable(Enter, false);
}

int PartSelection::Do_Category(DialogHost& dlg) {
    using namespace partsdlg;
    // With a member list already showing, a member that is itself a category is not opened, so
    // categories do not nest.
    if (CatOn || !s || !HasEntry(s, EntType::ET_CATEGORY))
        return 0;
    // Both fields are set before FillList because the walk and ValidPart read them. The result is
    // 1 even if no member turns out to be valid.
    CatOn = true;
    CatPart = s;
    FillList(dlg);
    if (dlg.ListCount(List) > 0) {
        PartIndx = 0;
        dlg.ListSelect(List, 0);
    }
    return 1;
}

// `s` changes only on success; after a 0 it still holds the record found before.
int PartSelection::FindPart(DialogHost& dlg) {
    PartIndx = static_cast<int16_t>(dlg.ListSelection(partsdlg::List));
    if (PartIndx < 0)
        return 0;
    const CatRecord r = RecordAt(PartIndx);
    if (!r)
        return 0;
    s = r;
    return 1;
}

int PartSelection::DoSelection(DialogHost& dlg) {
    if (FindPart(dlg) == 0)
        return 8;
    int result = 0;
    // In a member list the record is added at once, and CatOn is dropped for categories that do
    // not stay open, even if the add failed. In the plain list a category is opened first; that
    // returns 0 with nothing added yet.
    if (CatOn) {
        result = adder_.AddPart(s, CurType);
        if (!StaysOpen(CurType))
            CatOn = false;
    } else if (Do_Category(dlg) == 0) {
        result = adder_.AddPart(s, CurType);
    }
    return result;
}

void LISTPARTSDLGPROC::OnInit(DialogHost& dlg) {
    // Close takes this count back, so every way of ending the dialog has to go through Close and
    // not call End directly.
    ++list_.cfg().PartsActive;
    list_.InitParts(dlg);
    UpdateHelp(dlg);
}

void LISTPARTSDLGPROC::UpdateHelp(DialogHost& dlg) {
    dlg.Enable(partsdlg::Help, list_.help().CheckHelp(list_, dlg) == 1);
}

void LISTPARTSDLGPROC::Close(DialogHost& dlg, int result) {
    --list_.cfg().PartsActive;
    list_.undo().ChangeCntls(1);
    dlg.End(result);
}

void LISTPARTSDLGPROC::Choose(DialogHost& dlg) {
    list_.texts().message.BeginAction();
    const int result = list_.DoSelection(dlg);
    // Any failure closes the dialog, even for a category that stays open. After a success it
    // remains if the category stays open or a member list has just been opened, since CatOn is
    // then true; adding a member of any other category closes it.
    if (result > 0 || (!StaysOpen(list_.CurType) && !list_.CatOn))
        Close(dlg, 0);
    else
        UpdateHelp(dlg);
    // A refusal waits in the message line and is shown now; otherwise the items come back.
    list_.info().DispDynam();
    list_.windows().InvalidatePriceList();
}

void LISTPARTSDLGPROC::OnCommand(DialogHost& dlg, int id, Notify code) {
    using namespace partsdlg;
    if ((id == Enter && dlg.IsEnabled(Enter)) || (id == List && code == Notify::DblClick)) {
        Choose(dlg);
    } else if (id == List && code == Notify::SelChange) {
        UpdateHelp(dlg);
    } else if (id == Cancel || id == kIdCancelCommand) {
        // Cancel goes back one level at a time: from a member list to the plain list, and only
        // from there out of the dialog.
        if (list_.CatOn) {
            list_.InitParts(dlg);
            UpdateHelp(dlg);
        } else {
            Close(dlg, 1);
        }
    } else if (id == Help && dlg.IsEnabled(Help)) {
        list_.help().ShowHelpPan();
    }
}

void LISTPARTSDLGPROC::OnClose(DialogHost& dlg) {
    // Ends as Cancel does outside a member list, so that the buttons come back.
    Close(dlg, 1);
}

std::vector<ListedEntry> LISTPARTSDLGPROC::ListedEntries(int listId) const {
    if (listId != partsdlg::List)
        return {};
    return ListedEntriesOf(list_.ListedRecords());
}

}  // namespace zemo
