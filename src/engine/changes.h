#pragma once
// What has changed since the windows were last brought up to date: one set of bits that the
// engine, the commands and the window procedures mark where a change happens, and that the
// program's settling (Program::Settle) reads and clears once per event. Nothing else keeps a
// repaint or relayout flag, so no window is forgotten and none is laid out from a stale note.
//
//     cfg.changes.Mark(kChangeSlots | kChangeListEnd);   // a card took a slot
//     const ChangeBits due = cfg.changes.Take();        // the settling step, once per event
//     if (due & kChangeListLayout) ...

#include <cstdint>

namespace zemo {

using ChangeBits = uint32_t;

// Lines, marks, prices or the total changed: the price list is refreshed and painted again.
inline constexpr ChangeBits kChangeListContent = 1u << 0;
// The list scrolls to its end: the total row becomes the last row on view.
inline constexpr ChangeBits kChangeListEnd = 1u << 1;
// The list is laid out again (rows, column edges, scroll ranges; the first column back at the
// left edge): a new size, font or configuration. The end of a scroll keeps the layout.
inline constexpr ChangeBits kChangeListLayout = 1u << 2;
// The price list window is fitted into the main window again: the main window, the list
// window, a font or the settings changed size.
inline constexpr ChangeBits kChangeListPlace = 1u << 3;
// The slot (bay) window's table changed: it is painted again instead of brought forward.
inline constexpr ChangeBits kChangeSlots = 1u << 4;
inline constexpr ChangeBits kChangeBays = 1u << 5;
// The list was painted again: the side windows are to be brought in front of it once the
// command is done.
inline constexpr ChangeBits kChangeSideOrder = 1u << 6;

inline constexpr ChangeBits kChangeAll = (1u << 7) - 1;
// What the settling inside an open dialog leaves for the command's own settling.
inline constexpr ChangeBits kChangeSideWindows = kChangeSlots | kChangeBays | kChangeSideOrder;

class Changes {
  public:
    void Mark(ChangeBits bits) { bits_ |= bits; }
    bool Pending(ChangeBits bits) const { return (bits_ & bits) != 0; }
    // The bits of `mask` that are marked; they are cleared, the others stay.
    ChangeBits Take(ChangeBits mask = kChangeAll) {
        const ChangeBits taken = bits_ & mask;
        bits_ &= ~mask;
        return taken;
    }

  private:
    ChangeBits bits_ = 0;
};

}  // namespace zemo
