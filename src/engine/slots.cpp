/*
 * Creates slot records from slot entries, places cards in free slots and shows one slot at a time
 * in a dialog. AdjustSlots reads the entry's descriptor and repeats CreateSlot or TakeSlot for
 * each slot that the count and the units call for, stopping at the first failure. Both steps keep
 * the FreeSlots count in line with the records. The dialog reads the same records but counts slots
 * only, so it has to turn its number into a record index first.
 */
#include "engine/slots.h"

#include "engine/dlgtexts.h"
#include "engine/listitems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace zemo {

namespace {

constexpr int kSlotImageBytes = 15;  // kind, count, width, size, attributes

// The first `n` bytes of an entry's payload, zero padded to a resource image.
std::array<uint8_t, kResImageBytes> PayloadImage(const CatEntry& entry, size_t n) {
    // Bytes the payload does not supply stay zero. `n` must not exceed kResImageBytes, as the copy
    // is bounded only by the length of the view.
    std::array<uint8_t, kResImageBytes> image{};
    std::string_view b = entry.bytes(ent::Payload, n);
    std::memcpy(image.data(), b.data(), b.size());
    return image;
}

}  // namespace

int Slots::CheckSlotAttr(std::string_view slotAttrs, std::string_view cardAttrs) {
    for (char code : cardAttrs) {
        // The order of codes does not matter and a blank asks for nothing: card "I E" passes slot
        // "EI", and an all-blank card passes any slot.
        if (code != ' ' && slotAttrs.find(code) == std::string_view::npos)
            return 0;
    }
    return 1;
}

int Slots::BestSlot(const SlotDescriptor& card) const {
    int best = -1;
    const int count = std::min(cfg_.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i) {
        if (cfg_.ResKind(i) != kResSlot || cfg_.Occupant(i) != kOccupantFree)
            continue;
        // A slot with a greater size code than the card's is passed over, so among those left the
        // greatest code is the closest to the card's own.
        if (cfg_.SlotWidth(i) < card.SlotWidth || cfg_.SlotSize(i) > card.SlotSize)
            continue;
        if (!CheckSlotAttr(cfg_.SlotAttrs(i), card.SlotAttrs))
            continue;
        // Each slot is compared with the best so far, not ranked overall, so the order of the
        // records counts. For a card of width 8 and size 'S', slot 16/'S' followed by 8/'F' ends
        // at the second for its width, and the reverse order also ends at the second, for its
        // size. Of equal slots the earlier stays.
        if (best < 0 || cfg_.SlotSize(i) > cfg_.SlotSize(best) ||
            cfg_.SlotWidth(i) < cfg_.SlotWidth(best))
            best = i;
    }
    return best;
}

int Slots::TakeSlot(const SlotDescriptor& card, int occupantLine) {
    const int slot = BestSlot(card);
    if (slot < 0)
        return 4;
    // The use is recorded before the slot is marked, so a failure here leaves both the slot and
    // the free count as they were.
    if (cfg_.RecordUse(kUseTaken, slot) != 0)
        return 8;
    WorkAreas& a = cfg_.areas();
    a.setFreeSlots(static_cast<int16_t>(a.FreeSlots() - 1));
    cfg_.SetOccupant(slot, static_cast<uint16_t>(occupantLine));
    return 0;
}

int Slots::CreateSlot(const CatEntry& entry, const SlotDescriptor& d) {
    int index = -1;
    if (cfg_.CreateResource(PayloadImage(entry, kSlotImageBytes), d.Label, index,
                            kSlotImageBytes) != 0)
        return 8;
    ++cfg_.TotSlots;
    // Only a slot without a label adds to the free count; one with a label is left out of it.
    if (d.Label.empty()) {
        WorkAreas& a = cfg_.areas();
        a.setFreeSlots(static_cast<int16_t>(a.FreeSlots() + 1));
    }
    return 0;
}

int Slots::AdjustSlots(const CatEntry& entry, int16_t units, int occupantLine) {
    // The mark is set before the entry type is looked at, so an entry of another type sets it too.
    cfg_.changes.Mark(kChangeSlots);
    const SlotDescriptor d = ReadSlotDescriptor(entry);
    const bool card = entry.EntType() == Code(EntType::ET_NEEDSLOT);
    if (!card && entry.EntType() != Code(EntType::ET_SLOTS))
        return 0;
    // The count per unit times the units, as a 16-bit signed number.
    const int16_t n = static_cast<int16_t>(static_cast<int32_t>(d.ResCount) * units);
    bool created = false;
    // A product of zero or less places and creates nothing and still returns 0.
    for (int i = 0; i < n; ++i) {
        if (card) {
            if (int rc = TakeSlot(d, occupantLine); rc != 0)
                return rc;
        } else if (d.ResCount > 0) {
            if (int rc = CreateSlot(entry, d); rc != 0)
                return rc;
            created = true;
        }
    }
    // One rebuild after the loop covers all the new slots; an early return skips it.
    if (created)
        windows_.RebuildSlots();
    return 0;
}

void SlotsDlgProc::OnInit(DialogHost& dlg) {
    SetButtonText(dlg, texts_, slotsdlg::Ok);
    // Each id serves both as the control and as the number of its heading text.
    for (int id = slotsdlg::FirstText; id <= slotsdlg::LastText; ++id)
        dlg.SetText(id, HeadingText(texts_, id, 45));
    dlg.SetScrollPos(kIdDialogScrollBar, 0);
    dlg.SetScrollRange(kIdDialogScrollBar, 1, cfg_.TotSlots);
    InitSlots(dlg);
}

void SlotsDlgProc::OnCommand(DialogHost& dlg, int id, Notify /*code*/) {
    if (id == slotsdlg::Ok || id == kIdOkCommand || id == kIdCancelCommand)
        dlg.End(0);
}

void SlotsDlgProc::OnScroll(DialogHost& dlg, int /*id*/, ScrollAction action, int pos) {
    CurSlotNum = ScrolledNumber(CurSlotNum, action, pos, cfg_.TotSlots);
    InitSlots(dlg);
}

void SlotsDlgProc::InitSlots(DialogHost& dlg) {
    char number[16];
    std::snprintf(number, sizeof number, "%-d", CurSlotNum + 1);
    dlg.SetTitle(HeadingText(texts_, 71, 10) + " " + number);
    dlg.SetScrollPos(kIdDialogScrollBar, CurSlotNum + 1);
    dlg.SetScrollRange(kIdDialogScrollBar, 1, cfg_.TotSlots);
    // CurSlotNum counts slots only, while the accessors below need a record index; a negative
    // result means there is no such slot.
    const int slot = cfg_.IndexOfKind(kResSlot, CurSlotNum);
    // The list is emptied ahead of the early return, so attributes of the slot shown before do not
    // linger beside blank fields.
    dlg.ListReset(slotsdlg::Attributes);
    if (slot < 0) {
        dlg.SetText(slotsdlg::Width, "");
        dlg.SetText(slotsdlg::Size, "");
        return;
    }
    char width[16];
    std::snprintf(width, sizeof width, "%d", static_cast<int>(cfg_.SlotWidth(slot)));
    dlg.SetText(slotsdlg::Width, std::string(width) + " " + HeadingText(texts_, 74, 6));
    dlg.SetText(slotsdlg::Size, HeadingText(texts_, cfg_.SlotSize(slot) == 'F' ? 76 : 75, 10));
    for (char code : cfg_.SlotAttrs(slot)) {
        if (code == 0)
            continue;
        dlg.ListAdd(slotsdlg::Attributes, AttrText(table_, code));
    }
}

}  // namespace zemo
