/*
 * Creates bays in the working configuration, gives free ones to devices, and shows them one at a
 * time in a scrolling dialog. AdjustBays handles one catalog entry; for a device it asks BestBay
 * once per unit, which filters the free bays with MatchBays and ranks them with CompareBays.
 * Occupants are stored in the shared configuration, so each unit placed leaves one bay fewer for
 * the next.
 */
#include "engine/bays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/dlgtexts.h"
#include "engine/listitems.h"

namespace zemo {

namespace {

// Positions past the end read as blank, so codes of different lengths compare as if padded.
char At(std::string_view codes, size_t i) {
    return i < codes.size() ? codes[i] : ' ';
}

bool Among(char code, std::string_view codes) {
    return codes.find(code) != std::string_view::npos;
}

}  // namespace

// The test is one-sided: only the device's first width and first height count, while all its
// attributes must be among the bay's. A device with attributes AB fits a bay with ABC, but not one
// with A.
int Bays::MatchBays(const BayCodes& bay, const BayCodes& device) {
    if (!Among(At(device.BayWidths, 0), bay.BayWidths))
        return 0;
    if (!Among(At(device.BayHeights, 0), bay.BayHeights))
        return 0;
    bool tested = false;
    for (char code : device.BayAttrs) {
        if (code == ' ')
            continue;
        if (!Among(code, bay.BayAttrs))
            return 0;
        tested = true;
    }
    // A device that names no attribute fits no bay.
    return tested ? 1 : 0;
}

// Prefers the less versatile bay, leaving wider choices for later devices: against a best bay with
// widths 3 and 5, a candidate with only 3 wins at the second position. The first such blank
// decides, whatever codes the candidate has elsewhere.
int Bays::CompareBays(const BayCodes& candidate, const BayCodes& best) {
    const std::string_view c[3] = {candidate.BayWidths, candidate.BayHeights, candidate.BayAttrs};
    const std::string_view b[3] = {best.BayWidths, best.BayHeights, best.BayAttrs};
    const size_t widths[3] = {4, 4, 6};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = 0; i < widths[f]; ++i) {
            if (At(c[f], i) == ' ' && At(b[f], i) != ' ')
                return 1;
        }
    }
    return 0;
}

BayCodes Bays::CodesOf(int resIdx) const {
    return {cfg_.BayWidths(resIdx), cfg_.BayHeights(resIdx), cfg_.BayAttrs(resIdx)};
}

int Bays::BestBay(const BayCodes& device) const {
    int best = -1;
    const int count = std::min(cfg_.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i) {
        if (cfg_.ResKind(i) != kResBay || cfg_.Occupant(i) != kOccupantFree)
            continue;
        const BayCodes bay = CodesOf(i);
        if (!MatchBays(bay, device))
            continue;
        // Bays with equal codes do not replace each other, so the one with the lowest index is
        // kept.
        if (best < 0 || CompareBays(bay, CodesOf(best)))
            best = i;
    }
    return best;
}

int Bays::AdjustBays(const CatEntry& entry, int16_t units, int occupantLine) {
    cfg_.changes.Mark(kChangeBays);
    const BayDescriptor d = ReadBayDescriptor(entry);
    const bool device = entry.EntType() == Code(EntType::ET_NEEDBAY);
    if (!device && entry.EntType() != Code(EntType::ET_BAYS))
        return 0;
    const BayCodes codes{d.BayWidths, d.BayHeights, d.BayAttrs};
    // The count per unit times the units, as a 16-bit signed number.
    const int16_t n = static_cast<int16_t>(static_cast<int32_t>(d.ResCount) * units);
    bool created = false;
    // A failure partway, such as no bay for the third unit, leaves the first two occupied; DoEntry
    // answers any nonzero result with Refuse, which undoes the choice.
    for (int i = 0; i < n; ++i) {
        if (device) {
            const int bay = BestBay(codes);
            if (bay < 0)
                return 4;
            // The use is recorded before the occupant is set, so when there is no room for the
            // record the bay stays free.
            if (cfg_.RecordUse(kUseTaken, bay) != 0)
                return 8;
            cfg_.SetOccupant(bay, static_cast<uint16_t>(occupantLine));
        } else if (d.ResCount > 0) {
            // Starts at zero, so bytes the entry does not supply are zero in the new resource.
            std::array<uint8_t, kResImageBytes> image{};
            std::string_view b = entry.bytes(ent::Payload, kResImageBytes);
            std::memcpy(image.data(), b.data(), b.size());
            int index = -1;
            if (cfg_.CreateResource(image, d.Label, index) != 0)
                return 8;
            created = true;
        }
    }
    if (created)
        windows_.RebuildBays();
    return 0;
}

void BaysDlgProc::OnInit(DialogHost& dlg) {
    SetButtonText(dlg, texts_, baysdlg::Ok);
    for (int id = baysdlg::FirstText; id <= baysdlg::LastText; ++id)
        dlg.SetText(id, HeadingText(texts_, id, 45));
    dlg.SetScrollPos(kIdDialogScrollBar, 0);
    dlg.SetScrollRange(kIdDialogScrollBar, 1, cfg_.TotBays);
    InitBays(dlg);
}

void BaysDlgProc::OnCommand(DialogHost& dlg, int id, Notify /*code*/) {
    if (id == baysdlg::Ok || id == kIdOkCommand || id == kIdCancelCommand)
        dlg.End(0);
}

void BaysDlgProc::OnScroll(DialogHost& dlg, int /*id*/, ScrollAction action, int pos) {
    // CurBayNum counts from 0, while the scroll bar and the title count from 1.
    CurBayNum = ScrolledNumber(CurBayNum, action, pos, cfg_.TotBays);
    InitBays(dlg);
}

void BaysDlgProc::InitBays(DialogHost& dlg) {
    char number[16];
    std::snprintf(number, sizeof number, "%-d", CurBayNum + 1);
    dlg.SetTitle(HeadingText(texts_, 56, 10) + " " + number);
    dlg.SetScrollPos(kIdDialogScrollBar, CurBayNum + 1);
    dlg.SetScrollRange(kIdDialogScrollBar, 1, cfg_.TotBays);
    dlg.ListReset(baysdlg::Widths);
    dlg.ListReset(baysdlg::Heights);
    dlg.ListReset(baysdlg::Attributes);
    // Turns the number among bays into a resource index, as the table also holds other kinds.
    // Without such a bay the lists stay empty.
    const int bay = cfg_.IndexOfKind(kResBay, CurBayNum);
    if (bay < 0)
        return;
    for (char code : cfg_.BayWidths(bay)) {
        if (code == ' ')
            continue;
        // Known codes are shown by their heading text, for example 3 by heading 50; an unknown
        // code appears as the character itself.
        const int heading = code == '3' ? 50 : code == '5' ? 51 : 0;
        dlg.ListAdd(baysdlg::Widths,
                    heading ? HeadingText(texts_, heading, 15) : std::string(1, code));
    }
    for (char code : cfg_.BayHeights(bay)) {
        if (code == ' ')
            continue;
        const int heading = code == 'F' ? 54 : code == 'H' ? 53 : code == 'S' ? 52 : 0;
        dlg.ListAdd(baysdlg::Heights,
                    heading ? HeadingText(texts_, heading, 15) : std::string(1, code));
    }
    for (char code : cfg_.BayAttrs(bay)) {
        if (code != ' ')
            dlg.ListAdd(baysdlg::Attributes, AttrText(table_, code));
    }
}

}  // namespace zemo
