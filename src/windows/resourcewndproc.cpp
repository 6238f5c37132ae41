/*
 * Shows a configuration's slots or bays as a table of up to five rows, and lets the user scroll
 * it, open a resource's details and close the window. One class serves both kinds: kind_ picks a
 * constant record of texts, colour and resource kind. Create has to run first, because it measures
 * the character cell in which painting and hit testing both work. After that, painting, scrolling,
 * clicks and keys meet in top_, the zero-based resource in the first row, while whatever goes
 * beyond the window itself is asked for through requests_.
 */
#include "windows/resourcewndproc.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/enginewindows.h"
#include "refdata/texts.h"

namespace zemo {

namespace {

// What tells the two windows apart.
struct SideWindow {
    uint16_t resKind;
    int noneMessage;
    // The title the window is opened with; Create then puts the text of titleHeading in its place.
    ProgramText firstTitle;
    int titleHeading;
    int numberHeading;
    int occupantHeading;
    int lineHeading;
    Colour colour;
};

constexpr SideWindow kSlotsWindow{kResSlot, 42,  ProgramText::SlotsWindowTitle, 70, 71, 72,
                                  73,       kRed};
constexpr SideWindow kBaysWindow{kResBay, 43, ProgramText::BaysWindowTitle, 55, 56, 57, 58, kBlue};
constexpr Colour kUnderRowsColour = 0x7F7F0B;

const SideWindow& Of(WindowKind kind) {
    // A kind other than Slots is treated as bays, here as in total(), Create and KeepPlace.
    return kind == WindowKind::Slots ? kSlotsWindow : kBaysWindow;
}

// The grid in character cells: pairs of end points; pair 0 is the separator between number
// and occupant, pairs 1 to 6 the lines under the headings and under the five rows.
struct GridLine {
    int x1, y1, x2, y2;
};
// The separator's end at y 6 fits a full table of five rows; OnPaint shortens it for fewer. Its
// index n + 1 stays within these seven pairs because Rows() is at most 5.
constexpr GridLine kGrid[] = {{5, 6, 5, 0},  {0, 1, 56, 1}, {0, 2, 56, 2}, {0, 3, 56, 3},
                              {0, 4, 56, 4}, {0, 5, 56, 5}, {0, 6, 56, 6}};

// Callers pass the result to DispFld within the same expression, so a temporary text, such as the
// string made from a row number, lives until the drawing is done.
FCB Field(int left, int top, int right, int bottom, Colour colour, const std::string& text) {
    FCB f;
    f.Lth = static_cast<int32_t>(text.size());
    f.Cell = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
    f.TextColor = colour;
    f.BackColor = kFcbMarker;
    f.Text = text.data();
    return f;
}

}  // namespace

ResourceWndProc::ResourceWndProc(WindowKind kind, const SideWindowModel& model,
                                 SideWindowRequests& requests)
    : kind_(kind), model_(model), requests_(&requests) {}

uint16_t ResourceWndProc::ResKind() const {
    return Of(kind_).resKind;
}

int ResourceWndProc::total() const {
    const WorkConfig& cfg = model_.Config();
    return kind_ == WindowKind::Slots ? cfg.TotSlots : cfg.TotBays;
}

int ResourceWndProc::Rows() const {
    return std::min(total(), kSideRows);
}

int ResourceWndProc::Create() {
    const SideWindow& side = Of(kind_);

    // InitSlotsBays: the cells of the slot and bay font.
    TextMeasure& measure = requests_->Measure();
    cells_.SetFont(measure, model_.Fonts().hBayFont());
    const TextMetrics tm = measure.GetTextMetrics();
    cells_.bxChar = static_cast<int16_t>(tm.aveCharWidth);
    cells_.byChar = static_cast<int16_t>(tm.height);

    const int count = model_.Config().CountKind(side.resKind);
    // Handed over before anything below calls total(), which reads TotSlots or TotBays from the
    // configuration and so decides the rows and the scroll range.
    requests_->SetResourceCount(kind_, count);
    top_ = 0;
    if (count == 0) {
        requests_->ShowMessage(side.noneMessage);
        return 4;
    }
    const int bx = cells_.bxChar;
    const int by = cells_.byChar;
    // The four extra cells hold the scroll bar, placed from cell 46 to 49. The height leaves room
    // for the button under the table's seven lines at most: with cells 16 pixels high it runs from
    // 112 to 142.
    const int cx = bx * (count > kSideRows ? 50 : 46);
    const int cy = by * 12;
    const Prm& prm = model_.Fonts().record();
    const int x = kind_ == WindowKind::Slots ? prm.SlotsPos(0) : prm.BaysPos(0);
    const int y = kind_ == WindowKind::Slots ? prm.SlotsPos(1) : prm.BaysPos(1);
    WindowHost* w = requests_->OpenSideWindow(kind_, model_.Strings().Program(side.firstTitle),
                                              Rect{x, y, x + cx, y + cy}, *this);
    if (!w)
        return 0;
    w->SetCaption(model_.Strings().Heading(side.titleHeading, 30));
    w->CreateButton(kSideOkButton, requests_->ButtonText(kSideOkButton),
                    Rect{bx, 7 * by, bx + 9 * bx, 7 * by + 7 * by / 4 + 2});
    if (count > kSideRows) {
        w->CreateScrollBar(kSideScrollBar, Rect{46 * bx, 2 * by, 49 * bx, 7 * by});
        SetScrollBar(*w);
    }
    w->BringToTop();
    w->SetFocus();
    w->Invalidate();
    return 0;
}

Rect ResourceWndProc::TableRect(const Rect& client) const {
    // The headings, the rows and the line under them.
    return Rect{client.left, client.top, client.right,
                std::min(client.bottom, client.top + (Rows() + 2) * cells_.byChar)};
}

void ResourceWndProc::SetScrollBar(WindowHost& w) const {
    if (total() <= kSideRows)
        return;
    // The position is the index of the first row's resource, so 8 slots give the range 0 to 3, and
    // at 3 the last five, numbers 4 to 8, are in view.
    w.SetScrollRange(kSideScrollBar, 0, total() - kSideRows);
    w.SetScrollPos(kSideScrollBar, top_);
}

// Only the corner is kept, since Create works out the size again from the font and the number of
// resources.
void ResourceWndProc::KeepPlace(const WindowHost& w) {
    Prm& prm = requests_->Places();
    const Rect place = w.Place();
    if (kind_ == WindowKind::Slots) {
        prm.SetSlotsPos(0, static_cast<int16_t>(place.left));
        prm.SetSlotsPos(1, static_cast<int16_t>(place.top));
    } else {
        prm.SetBaysPos(0, static_cast<int16_t>(place.left));
        prm.SetBaysPos(1, static_cast<int16_t>(place.top));
    }
}

void ResourceWndProc::OnPaint(const WindowHost& w, Surface& surface, const Rect&) const {
    const Texts& texts = model_.Strings();
    const SideWindow& side = Of(kind_);
    const int n = Rows();
    surface.FillRect(w.ClientRect(), kWhite);
    surface.SetBkColor(kWhite);
    surface.SetTextColor(side.colour);
    surface.SelectFont(model_.Fonts().hBayFont());

    DispFld(surface, Field(0, 0, 6, 1, side.colour, texts.Heading(side.numberHeading, 10)), cells_);
    DispFld(surface, Field(18, 0, 38, 1, side.colour, texts.Heading(side.occupantHeading, 10)),
            cells_);
    DispFld(surface,
            Field(2, 1 + n, 40, 2 + n, kUnderRowsColour, texts.Heading(side.lineHeading, 35)),
            cells_);

    const std::vector<std::string> occupants =
        ResourceOccupantTexts(model_.Config(), texts, side.resKind);
    const int sep = kGrid[0].x1;
    for (int k = top_, row = 1; k < static_cast<int>(occupants.size()) && k < top_ + kSideRows;
         ++k, ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%-d", k + 1);
        DispFld(surface, Field(sep - 5, row, sep - 1, row + 1, side.colour, number), cells_);
        DispFld(
            surface,
            Field(sep + 1, row, sep + 45, row + 1, side.colour, occupants[static_cast<size_t>(k)]),
            cells_);
    }

    // The separator reaches the line under the last row: pairs 0 to n + 1.
    const int bx = cells_.bxChar;
    const int by = cells_.byChar;
    // With 3 rows, pairs 1 to 4 draw the lines at y 1 to 4, and the separator stops at 4 instead
    // of 6.
    for (int p = 0; p <= n + 1; ++p) {
        GridLine g = kGrid[p];
        if (p == 0)
            g.y1 = kGrid[n + 1].y1;
        surface.DrawLine(g.x1 * bx, g.y1 * by, g.x2 * bx, g.y2 * by, kBlack);
    }
}

void ResourceWndProc::OnCommand(WindowHost&, int id) {
    if (id == kSideOkButton || id == kSideCloseCommand) {
        requests_->CloseSideWindow(kind_);
        requests_->Settle();
    }
}

void ResourceWndProc::OnClose(WindowHost& w) {
    OnCommand(w, kSideOkButton);
}

void ResourceWndProc::OnScroll(WindowHost& w, int bar, ScrollAction action, int pos) {
    if (bar != kSideScrollBar)
        return;
    int top = ScrollStep(top_, action, pos, kSideRows);
    if (top < 0)
        top = 0;
    // Keeps the last page full: with 8 resources, a step to 6 comes back to 3. With five or fewer
    // the difference is zero or negative, and the max holds the first row at 0.
    if (top >= total() - kSideRows)
        top = std::max(total() - kSideRows, 0);
    top_ = top;
    SetScrollBar(w);
    // The end of a scroll still sets the bar to the row reached, but asks for no new painting.
    if (action != ScrollAction::EndScroll)
        w.Invalidate();
}

void ResourceWndProc::OnMouse(WindowHost& w, const MouseEvent& event) {
    if (event.action != MouseAction::Down || event.button != MouseButton::Left ||
        cells_.byChar <= 0)
        return;
    const int row = event.y / cells_.byChar;
    if (row < 1 || row > Rows())
        return;
    OpenDialog(w, top_ + row - 1);
    requests_->Settle();
}

bool ResourceWndProc::OnKey(WindowHost& w, Key key, unsigned /*held*/) {
    // The keyboard's way to what the mouse does: the arrow and page keys move the rows as the
    // scroll bar does, and Enter or Space opens the details of the first row shown (the
    // dialog's own scroll bar goes on to the others).
    std::optional<ScrollAction> scroll;
    switch (key) {
        case Key::Up:
            scroll = ScrollAction::LineUp;
            break;
        case Key::Down:
            scroll = ScrollAction::LineDown;
            break;
        case Key::PageUp:
            scroll = ScrollAction::PageUp;
            break;
        case Key::PageDown:
            scroll = ScrollAction::PageDown;
            break;
        case Key::Enter:
        case Key::Space:
            // Without a row there is no resource at top_ to open, so the key counts as not
            // handled.
            if (Rows() == 0)
                return false;
            OpenDialog(w, top_);
            requests_->Settle();
            return true;
        default:
            return false;
    }
    // Only the four scrolling keys get this far, the others having returned above, so scroll holds
    // a value. OnScroll applies the same limits as for the bar.
    OnScroll(w, kSideScrollBar, *scroll, 0);
    return true;
}

void ResourceWndProc::OpenDialog(WindowHost& w, int index) {
    // While the dialog shows resource `index`, the scroll bar counts the resources from 1.
    if (total() > kSideRows) {
        w.SetScrollRange(kSideScrollBar, 1, total());
        w.SetScrollPos(kSideScrollBar, index + 1);
    }
    // This returns only when the dialog is done, so w must not be used afterwards. The window is
    // looked up again, and if it is still there its bar goes back from counting resources to the
    // range of first rows.
    requests_->ShowResourceDetails(kind_, index);
    // The window may have been closed meanwhile (a dialog runs its own loop).
    if (WindowHost* still = requests_->FindWindow(kind_))
        SetScrollBar(*still);
}

}  // namespace zemo
