#pragma once
// The slot and the bay windows (SLOTSWNDPROC, BAYSWNDPROC): a table of the configuration's
// slots (bays), five rows at a time with a scroll bar beyond five, each row the resource's
// number and its occupant; a click on a row opens the slot dialog 679 (bay dialog 240) for it,
// and so do Enter and Space for the first row shown, the arrow and page keys scrolling as the
// bar does; OK and the close box close the window and keep its place in the settings.
//
//     ResourceWndProc slots(WindowKind::Slots, model, requests);   // Program is both
//     slots.Create();     // 4 and message 42 when the configuration has no slot

#include <cstdint>
#include <experimental/propagate_const>
#include <string>

#include "display/fields.h"
#include "platform/window.h"
#include "windows/windowviews.h"

namespace zemo {

// The controls of a side window.
inline constexpr int kSideOkButton = 402;
// The other command that closes a side window, as its OK button does.
inline constexpr int kSideCloseCommand = 450;
inline constexpr int kSideScrollBar = 415;
inline constexpr int kSideRows = 5;

class ResourceWndProc : public WindowProc {
  public:
    ResourceWndProc(WindowKind kind, const SideWindowModel& model, SideWindowRequests& requests);

    // CreateSlotsWindow / CreateBaysWindow: counts the resources (TotSlots, TotBays), opens
    // the window at its place of the settings. 0 when it was made and also when it could not
    // be; 4 with message 42 (43) when the configuration has none.
    [[nodiscard]] int Create();
    // The place the window is closed with goes to the settings (SlotsPos, BaysPos).
    void KeepPlace(const WindowHost& w);

    void OnPaint(const WindowHost& w, Surface& surface, const Rect& dirty) const override;
    void OnCommand(WindowHost& w, int id) override;
    void OnClose(WindowHost& w) override;
    void OnScroll(WindowHost& w, int bar, ScrollAction action, int pos) override;
    void OnMouse(WindowHost& w, const MouseEvent& event) override;
    bool OnKey(WindowHost& w, Key key, unsigned held) override;

    // The first resource shown (TopSlot, TopBay), the number counted at creation and the cell
    // the window is laid out in (bxChar, byChar of the slot and bay font).
    // The table of the window (headings, rows and the line under them) in a client area of
    // `client`.
    Rect TableRect(const Rect& client) const;
    int top() const { return top_; }
    int total() const;
    const FontMetrics& cells() const { return cells_; }

  private:
    uint16_t ResKind() const;
    int Rows() const;
    void SetScrollBar(WindowHost& w) const;
    void OpenDialog(WindowHost& w, int index);

    WindowKind kind_;
    const SideWindowModel& model_;
    std::experimental::propagate_const<SideWindowRequests*> requests_;
    int top_ = 0;
    FontMetrics cells_;
};

}  // namespace zemo
