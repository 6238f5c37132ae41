#include "windows/program.h"

#include <algorithm>

#include "common/trim.h"
#include "engine/bays.h"
#include "engine/linetrace.h"
#include "engine/slots.h"
#include "resources/dialogids.h"
#include "resources/menu.h"
#include "windows/placement.h"
#include "windows/quotationcommands.h"
#include "windows/whytexts.h"

namespace zemo {

namespace {
// The start-up window's place.
constexpr Rect kStartupPlace{50, 50, 250, 200};
// Fitting the list window resizes it, and its size handler asks for a fitting again; a
// window system that does not give the size asked for must not keep the settling going.
constexpr int kFitRounds = 3;

std::string Trimmed(std::string_view text) {
    return std::string(StripBlanks(text));
}
}  // namespace

Program::Program(Ui& ui, const Environment& env, WindowSystem& windows, FontHost* fonts)
    : windows_(windows),
      ui_(ui, [this] { SettleWindows(true); }),
      buttons_(ui.Menu()),
      session_(std::make_unique<Session>(ui_, env, *this, fonts)),
      startProc_(session_->status(), session_->metrics()),
      mainProc_(*this, *this),
      listProc_(*this, *this),
      slotsProc_(WindowKind::Slots, *this, *this),
      baysProc_(WindowKind::Bays, *this, *this) {
    InfoArea& info = session_->info();
    info.AreaChanged = [this] {
        // The main window paints the information area alone (the rest is its buttons and the
        // list window): where it is now, and where it was when it has moved.
        if (WindowHost* main = windows_.Find(WindowKind::Main)) {
            const Rect area = session_->info().InfoRect();
            if (infoShown_ != area)
                main->InvalidateRect(infoShown_);
            main->InvalidateRect(area);
            infoShown_ = area;
        }
        AreaChanged();
    };
}

Program::~Program() {
    // The windows go before the procedures that handle them.
    for (WindowKind kind : {WindowKind::Bays, WindowKind::Slots, WindowKind::PriceList,
                            WindowKind::Main, WindowKind::Startup})
        if (WindowHost* w = windows_.Find(kind))
            w->Destroy();
}

int Program::Start(const SessionOptions& options) {
    starting_ = true;
    // Shown before the data files are read, which keeps the event loop waiting.
    if (WindowHost* start =
            windows_.CreateWindow({WindowKind::Startup, "", kStartupPlace}, startProc_))
        start->Update();
    const int rc = session_->Start(options);
    starting_ = false;
    if (rc != 0)
        return rc;
    // A place from the settings file may not fit this screen or these fonts.
    session_->cfg().changes.Mark(kChangeListPlace | kChangeListContent | kChangeListLayout);
    Settle();
    return 0;
}

bool Program::CreateWindows() {
    if (WindowHost* start = windows_.Find(WindowKind::Startup))
        start->Destroy();
    // The settings hold left, top, width and height, while Rect wants the right and bottom edges:
    // 10, 20, 300, 200 becomes {10, 20, 310, 220}. Geometry converts the other way.
    const Prm& prm = session_->settings().record();
    const Rect mainPlace{prm.MainWin(0), prm.MainWin(1), prm.MainWin(0) + prm.MainWin(2),
                         prm.MainWin(1) + prm.MainWin(3)};
    WindowHost* main =
        windows_.CreateWindow({WindowKind::Main, kMainWindowTitle, mainPlace}, mainProc_);
    if (!main)
        return false;
    // From here Title answers with the caption the window really has, replacing whatever SetTitle
    // stored before the window existed.
    title_ = main->Caption();
    main->SetFocus();
    const Rect listPlace{prm.PriceWin(0), prm.PriceWin(1), prm.PriceWin(0) + prm.PriceWin(2),
                         prm.PriceWin(1) + prm.PriceWin(3)};
    return windows_.CreateWindow({WindowKind::PriceList, listTitle_, listPlace}, listProc_) !=
           nullptr;
}

void Program::Command(int command) {
    // The program's own items only read the configuration: no dispatch, nothing to settle.
    if (command == kExplainRefusalCommand)
        return ExplainRefusal();
    if (command == kTracePriceCommand)
        return ShowMarkedTrace();
    if (RunQuotationCommand(*this, command))
        return;
    session_->Command(command);
    Settle();
}

void Program::AreaChanged() {
    const MessageLine& line = session_->texts().message;
    const RefusalLog& log = session_->refusals();
    // The information area also changes without a new message, so the pairing is redone only when
    // the count of messages shown has moved.
    if (line.Shows() != messagesSeen_) {
        // A refusal recorded since the message before, for the number now on display, is the
        // one this message reports (not one that showed an error box, nor an older one).
        messagesSeen_ = line.Shows();
        const std::optional<Refusal>& last = log.Last();
        const bool reports = log.Serial() != serialAtMessage_ && last && !last->errorBox &&
                             last->message == line.ShownNumber();
        explainedSerial_ = reports ? log.Serial() : 0;
        // Recorded even when the message reports no refusal, so that a later message cannot claim
        // an old one. If the serial was 4 at the last message and is 5 now, the refusal is new; if
        // it is still 4, the message is about something else.
        serialAtMessage_ = log.Serial();
    }
    // Bit 1 stands for the explanation item and bit 2 for the price trace item: an explained
    // refusal over an empty configuration gives 1, and with lines present 3. The menu is touched
    // only when this value changes, and the initial -1 makes the first call set both items.
    const int items = (ExplanationOnDisplay() ? 1 : 0) | (session_->areas().curline > 0 ? 2 : 0);
    if (items == whyItems_)
        return;
    whyItems_ = items;
    MenuHost& menu = session_->ui().Menu();
    menu.EnableItem(kExplainRefusalCommand, (items & 1) != 0);
    menu.EnableItem(kTracePriceCommand, (items & 2) != 0);
}

std::optional<std::vector<KindLine>> Program::ExplanationOnDisplay() const {
    const RefusalLog& log = session_->refusals();
    if (explainedSerial_ == 0 || explainedSerial_ != log.Serial() || !log.Last() ||
        session_->texts().message.state() != MessageLine::State::Showing)
        return std::nullopt;
    return RefusalText(session_->texts(), *log.Last());
}

void Program::ExplainRefusal() {
    std::optional<std::vector<KindLine>> lines = ExplanationOnDisplay();
    if (!lines) {
        session_->ui().Beep();
        return;
    }
    windows_.ShowText({TextWindowKind::Explanation,
                       session_->texts().Program(ProgramText::ExplanationCaption),
                       LineTexts(*lines)});
}

std::vector<KindLine> Program::LineTrace(int line) {
    const Texts& texts = session_->texts();
    std::vector<KindLine> trace =
        TraceLine(texts, session_->pricing(), session_->cfg(), line,
                  [this](double v) { return session_->list().AmountText(v); });
    if (!LineIsPriced(session_->cfg(), line))
        return trace;
    // The cells as the list shows them (grouped, with the country's separators), which the
    // price column's text of the trace may differ from.
    const PriceList& list = session_->list();
    trace.push_back({LineKind::InTheList,
                     texts.Say(ProgramText::TraceInListLine, {Trimmed(list.Cell(line, 2).text),
                                                              Trimmed(list.Cell(line, 4).text)})});
    return trace;
}

void Program::ShowLineTrace(int line) {
    TraceTarget target;
    // The part number is read only for an index within the areas; any other line is kept with an
    // empty part, and TraceWindow leaves it to TraceLine to report.
    const bool inAreas = line >= 0 && line < kMaxLines;
    target.lines.emplace_back(line, inAreas ? std::string(session_->cfg().ColPartNum(line)) : "");
    ShowTrace(std::move(target));
}

void Program::ShowTotalTrace() {
    TraceTarget target;
    target.total = true;
    ShowTrace(std::move(target));
}

void Program::ShowTrace(TraceTarget target) {
    TextWindowParams window = TraceWindow(target);
    // Named by what it shows first; the name stays while the text follows.
    target.caption = TraceCaption(session_->texts(), TraceHeadingOf(target), target.total);
    window.caption = target.caption;
    windows_.ShowText(window);
    trace_ = std::move(target);
}

void Program::FollowTrace() {
    // Nothing here clears trace_, so once a first trace has been shown UpdateText is called at
    // every list refresh.
    if (trace_)
        windows_.UpdateText(TraceWindow(*trace_));
}

TextWindowParams Program::TraceWindow(const TraceTarget& target) {
    TextWindowParams window{TextWindowKind::PriceTrace, target.caption, {}};
    if (target.total) {
        window.lines =
            LineTexts(TraceTotal(session_->texts(), session_->pricing(), session_->cfg(),
                                 [this](double v) { return session_->list().AmountText(v); }));
        window.lines.push_back(session_->texts().Say(ProgramText::TraceInListTotal,
                                                     {Trimmed(session_->list().TotalText())}));
        return window;
    }
    // A line is traced while it holds the part it held when the window opened (a line beyond
    // the areas only ever says so).
    std::vector<std::vector<KindLine>> traces;
    for (const auto& [line, part] : target.lines) {
        if (StillTraced(line, part))
            traces.push_back(LineTrace(line));
        else
            traces.push_back({{LineKind::Part, LineChanged(line, part)}});
    }
    window.lines = LineTexts(traces.size() == 1 ? traces.front() : JoinTraces(traces));
    return window;
}

bool Program::StillTraced(int line, const std::string& part) const {
    const WorkConfig& cfg = session_->cfg();
    const bool inAreas = line >= 0 && line < kMaxLines;
    return !inAreas || (line < cfg.areas().curline && cfg.ColPartNum(line) == part);
}

std::string Program::LineChanged(int line, const std::string& part) const {
    return session_->texts().Say(ProgramText::TraceLineChanged,
                                 {std::to_string(line + 1), Trimmed(part)});
}

std::string Program::TraceHeadingOf(const TraceTarget& target) const {
    if (target.lines.empty())
        return {};
    const auto& [line, part] = target.lines.front();
    return StillTraced(line, part) ? TraceHeading(session_->texts(), session_->cfg(), line)
                                   : LineChanged(line, part);
}

int Program::MarkedLine() const {
    const WorkConfig& cfg = session_->cfg();
    for (int i = 0; i < cfg.areas().curline && i < kMaxLines; ++i)
        if (cfg.IsMarked(i))
            return i;
    return -1;
}

void Program::ShowMarkedTrace() {
    const WorkConfig& cfg = session_->cfg();
    const int first = MarkedLine();
    if (first < 0)
        return ShowTotalTrace();
    // Every priced line of the marked group; its first line when none is priced.
    TraceTarget target;
    for (int i = first; i < cfg.areas().curline && i < kMaxLines && cfg.IsMarked(i); ++i)
        if (LineIsPriced(cfg, i))
            target.lines.emplace_back(i, std::string(cfg.ColPartNum(i)));
    if (target.lines.empty())
        return ShowLineTrace(first);
    ShowTrace(std::move(target));
}

void Program::KeyHelp() {
    session_->KeyHelp(MarkedLine());
}

void Program::ClickLine(int line) {
    session_->ClickLine(line);
    Settle();
}

void Program::MarkNextGroup(int direction) {
    session_->MarkNextGroup(direction);
    Settle();
    // The group marked from the keyboard is scrolled into view: the focus is where it is.
    const int first = MarkedLine();
    if (first < 0)
        return;
    const WorkConfig& cfg = session_->cfg();
    int last = first;
    while (last + 1 < cfg.areas().curline && last + 1 < kMaxLines && cfg.IsMarked(last + 1)) ++last;
    const PriceList& list = session_->list();
    const int rows = std::max<int>(list.layout().VisLines, 1);
    int top = list.TopLine();
    if (first < top)
        top = first;
    else if (last >= top + rows)
        top = std::min(first, last - rows + 1);
    if (top == list.TopLine())
        return;
    ScrollList(kWindowVScroll, ScrollAction::ThumbPosition, top);
    ScrollList(kWindowVScroll, ScrollAction::EndScroll, 0);
}

void Program::ClickPriceList(int32_t y) {
    session_->ClickPriceList(y);
    Settle();
}

void Program::ScrollList(int bar, ScrollAction action, int pos) {
    WindowHost* list = windows_.Find(WindowKind::PriceList);
    if (!list)
        return;
    PriceList& pl = session_->list();
    const bool ended =
        bar == kWindowHScroll ? pl.Do_Hscroll(action, pos) : pl.Do_Vscroll(action, pos);
    SetListScrollBars(*list);
    if (ended) {
        // Painted again in the layout it was scrolled in.
        session_->cfg().changes.Mark(kChangeListContent);
        Settle();
    }
}

bool Program::ScrollByKey(Key key) {
    struct KeyScroll {
        Key key;
        int bar;
        ScrollAction action;
    };
    static constexpr KeyScroll kScrolls[] = {
        {Key::PageUp, kWindowVScroll, ScrollAction::PageUp},
        {Key::PageDown, kWindowVScroll, ScrollAction::PageDown},
        {Key::Up, kWindowVScroll, ScrollAction::LineUp},
        {Key::Down, kWindowVScroll, ScrollAction::LineDown},
        {Key::Home, kWindowVScroll, ScrollAction::ThumbPosition},
        {Key::End, kWindowVScroll, ScrollAction::ThumbPosition},
        {Key::Left, kWindowHScroll, ScrollAction::LineUp},
        {Key::Right, kWindowHScroll, ScrollAction::LineDown},
    };
    for (const KeyScroll& k : kScrolls) {
        if (k.key != key)
            continue;
        // End: the thumb at the end of the range, which the scroll limits to the last first row.
        const int pos = key == Key::End ? session_->list().DataLines() : 0;
        ScrollList(k.bar, k.action, pos);
        ScrollList(k.bar, ScrollAction::EndScroll, 0);
        return true;
    }
    return false;
}

void Program::MainWindowCreated(WindowHost& main) {
    buttons_.DispButtons(main, session_->texts(), session_->metrics(), session_->startup().scale);
}

void Program::MainWindowSized(int32_t width, int32_t height) {
    buttons_.FitTo(width);
    session_->info().SetClientSize(width, height);
    session_->cfg().changes.Mark(kChangeListPlace);
    Settle();
}

void Program::ListWindowCreated() {
    session_->cfg().changes.Mark(kChangeListLayout);
}

bool Program::KeepListPlace(WindowHost& w) {
    if (!windows_.Find(WindowKind::Main))
        return false;
    const FontMetrics& m = session_->metrics();
    const Rect place = w.Place();
    const Rect client = w.ClientRect();
    Rect wanted = place;
    // A window made too small to show anything gets ten rows (six characters) back.
    if (client.Height() < 5 * m.cyChar)
        wanted.bottom = wanted.top + 10 * m.cyChar;
    if (client.Width() < 5 * m.cxChar)
        wanted.right = wanted.left + 6 * m.cxChar;
    // Wholly inside the main window below the information area, its scroll bars on screen.
    const Rect fitted = FitInside(wanted, ListArea());
    Prm& prm = session_->settings().record();
    prm.SetPriceWin(0, static_cast<int16_t>(fitted.left));
    prm.SetPriceWin(1, static_cast<int16_t>(fitted.top));
    prm.SetPriceWin(2, static_cast<int16_t>(fitted.Width()));
    prm.SetPriceWin(3, static_cast<int16_t>(fitted.Height()));
    // The move sizes the window again, which comes back here; a window system that keeps a
    // size of its own is not asked twice.
    if (fitted != place && !movingList_) {
        movingList_ = true;
        w.Move(fitted);
        movingList_ = false;
    }
    return true;
}

void Program::ListWindowSized() {
    if (WindowHost* main = windows_.Find(WindowKind::Main))
        main->Invalidate();
    session_->cfg().changes.Mark(kChangeListPlace);
    InvalidatePriceList();
    Settle();
}

void Program::SetResourceCount(WindowKind kind, int count) {
    WorkConfig& cfg = session_->cfg();
    (kind == WindowKind::Slots ? cfg.TotSlots : cfg.TotBays) = count;
}

WindowHost* Program::OpenSideWindow(WindowKind kind, std::string_view title, const Rect& place,
                                    WindowProc& proc) {
    return windows_.CreateWindow({kind, std::string(title), SidePlace(kind, place)}, proc);
}

void Program::ShowResourceDetails(WindowKind kind, int index) {
    Session& s = *session_;
    if (kind == WindowKind::Slots) {
        SlotsDlgProc proc(s.cfg(), s.texts(), s.startup().SlotTable, index);
        s.ui().RunDialog(kSlotsDialog, proc);
    } else {
        BaysDlgProc proc(s.cfg(), s.texts(), s.startup().BayTable, index);
        s.ui().RunDialog(kBaysDialog, proc);
    }
}

void Program::InvalidatePriceList() {
    session_->cfg().changes.Mark(kChangeListContent | kChangeListLayout);
    // The settling that follows every event paints what changed; one that runs now may have
    // passed the list already.
    if (settling_)
        if (WindowHost* list = windows_.Find(WindowKind::PriceList)) {
            list->Invalidate();
            listShownKnown_ = false;
        }
}

void Program::ListPainted(const WindowHost& w) const {
    if (listShownKnown_ && PictureOf(session_->list(), w.HasFocus()) != listShown_)
        listShownKnown_ = false;
}

void Program::RepaintList(WindowHost& list) {
    // Where nobody sees the paint, working out what changed would cost more than it saves.
    if (!windows_.PaintsShown()) {
        list.Invalidate();
        return;
    }
    ListPicture next = PictureOf(session_->list(), list.HasFocus());
    ListRepaint r;
    if (listShownKnown_)
        r = RepaintBetween(listShown_, next);
    else
        r.whole = true;
    if (r.whole) {
        list.Invalidate();
    } else {
        if (r.dy != 0)
            list.ScrollRect(r.band, r.dy);
        for (const Rect& rect : r.rects) list.InvalidateRect(rect);
    }
    listShown_ = std::move(next);
    listShownKnown_ = true;
}

Rect Program::ListArea() {
    const WindowHost* main = windows_.Find(WindowKind::Main);
    if (!main)
        return {};
    // The information area is as high as a row of the list font.
    Session& s = *session_;
    s.metrics().SetFont(windows_.Measure(), s.settings().hLineFont());
    Rect area = main->ClientRect();
    area.top = std::clamp(s.info().InfoRect().bottom, area.top, area.bottom);
    return area;
}

void Program::FitListWindow() {
    WindowHost* list = windows_.Find(WindowKind::PriceList);
    if (!list || !windows_.Find(WindowKind::Main))
        return;
    const Rect place = list->Place();
    const Rect fitted = FitInside(place, ListArea());
    if (fitted != place)
        list->Move(fitted);
}

void Program::FitSideWindows() {
    const WindowHost* main = windows_.Find(WindowKind::Main);
    if (!main)
        return;
    for (WindowKind kind : {WindowKind::Slots, WindowKind::Bays}) {
        WindowHost* w = windows_.Find(kind);
        if (!w)
            continue;
        const Rect place = w->Place();
        const Rect fitted = FitInside(place, main->ClientRect());
        if (fitted != place)
            w->Move(fitted);
    }
}

Rect Program::SidePlace(WindowKind kind, const Rect& place) {
    const WindowHost* main = windows_.Find(WindowKind::Main);
    if (!main)
        return place;
    const Rect area = main->ClientRect();
    const WindowKind otherKind = kind == WindowKind::Slots ? WindowKind::Bays : WindowKind::Slots;
    const WindowHost* other = windows_.Find(otherKind);
    if (!other)
        return FitInside(place, area);
    // The other window's table in the main window's client coordinates: its client area lies
    // at the bottom of its frame, below the caption.
    const Rect frame = other->Place();
    const Rect client = other->ClientRect();
    const int32_t border = std::max(0, (frame.Width() - client.Width()) / 2);
    const Rect table = SideWindow(otherKind).TableRect(client);
    const int32_t left = frame.left + border;
    const int32_t top = frame.bottom - border - client.Height();
    const Rect grid{left + table.left, top + table.top, left + table.right, top + table.bottom};
    return ClearOf(place, grid, frame, area);
}

bool Program::RaiseCovered(WindowKind kind) {
    WindowHost* w = windows_.Find(kind);
    const WindowKind otherKind = kind == WindowKind::Slots ? WindowKind::Bays : WindowKind::Slots;
    const WindowHost* other = windows_.Find(otherKind);
    if (!w || !other || !windows_.Above(otherKind, kind))
        return false;
    if (CoveredShare(other->Place(), w->Place()) == 0.0)
        return false;
    w->BringToTop();
    w->SetFocus();
    return true;
}

PriceListGeometry Program::ListGeometry(const WindowHost& list) const {
    const int32_t bar = windows_.ScrollBarSize();
    return PriceListGeometry{list.ClientRect(), bar, bar};
}

void Program::SetListScrollBars(WindowHost& list) {
    const ScrollBars b = session_->list().ScrollBarState();
    list.SetScrollRange(kWindowVScroll, 0, b.vMax);
    list.SetScrollPos(kWindowVScroll, b.vPos);
    list.SetScrollRange(kWindowHScroll, 0, b.hMax);
    list.SetScrollPos(kWindowHScroll, b.hPos);
}

void Program::SettleSideWindow(WindowKind kind, ChangeBits changed, bool inDialog) {
    WindowHost* w = windows_.Find(kind);
    if (!w)
        return;
    if (session_->cfg().changes.Pending(changed))
        w->Invalidate();
    else if (!inDialog)
        w->BringToTop();
}

void Program::Settle() {
    SettleWindows(false);
}

void Program::SettleWindows(bool inDialog) {
    Changes& changes = session_->cfg().changes;
    // Inside a dialog the side windows are painted again when changed but not raised, and
    // their changes stay noted: the command's own settling, once the dialog has closed, is the
    // one that decides between painting again and raising.
    const ChangeBits mask = inDialog ? kChangeAll & ~kChangeSideWindows : kChangeAll;
    const ChangeBits work = mask & ~(kChangeSlots | kChangeBays);
    if (starting_ || settling_ || !changes.Pending(work))
        return;
    settling_ = true;
    // The list window first: where it lies decides its rows. Its size handler notes what a
    // new size changes, which the rest of this settling then takes.
    for (int round = 0; round < kFitRounds && changes.Take(kChangeListPlace) != 0; ++round) {
        FitListWindow();
        FitSideWindows();
    }
    constexpr ChangeBits kList = kChangeListContent | kChangeListLayout | kChangeListEnd;
    if (const ChangeBits due = changes.Take(kList & mask); due != 0) {
        // The list font's metrics, settled here for the list, the information area and the
        // hit tests: no paint measures them.
        session_->metrics().SetFont(windows_.Measure(), session_->settings().hLineFont());
        if (WindowHost* list = windows_.Find(WindowKind::PriceList)) {
            session_->list().Refresh(windows_.Measure(), ListGeometry(*list), due);
            SetListScrollBars(*list);
            RepaintList(*list);
        }
        FollowTrace();
        changes.Mark(kChangeSideOrder);
    }
    if (changes.Pending(kChangeSideOrder)) {
        SettleSideWindow(WindowKind::Slots, kChangeSlots, inDialog);
        SettleSideWindow(WindowKind::Bays, kChangeBays, inDialog);
        if (!inDialog)
            changes.Take(kChangeSideWindows);
    }
    changes.Take(mask & ~kChangeSideWindows);
    settling_ = false;
    session_->info().Refresh();
}

void Program::SetTitle(std::string_view title) {
    title_ = std::string(title);
    if (WindowHost* main = windows_.Find(WindowKind::Main))
        main->SetCaption(title);
}

std::string Program::Title() const {
    return title_;
}

void Program::SetPriceListTitle(std::string_view title) {
    listTitle_ = std::string(title);
    if (WindowHost* list = windows_.Find(WindowKind::PriceList))
        list->SetCaption(title);
}

bool Program::SlotsWindowOpen() const {
    return windows_.Find(WindowKind::Slots) != nullptr;
}

bool Program::BaysWindowOpen() const {
    return windows_.Find(WindowKind::Bays) != nullptr;
}

void Program::ExitSide(WindowKind kind) {
    WindowHost* w = windows_.Find(kind);
    if (!w)
        return;
    // The place has to be read while the window still exists.
    SideWindow(kind).KeepPlace(*w);
    w->Destroy();
}

// Gives nothing unless both the main and the price list window exist. Those two are reported as
// left, top, width and height, the side windows by position only and only while open.
std::optional<WindowGeometry> Program::Geometry() const {
    const WindowHost* main = windows_.Find(WindowKind::Main);
    const WindowHost* list = windows_.Find(WindowKind::PriceList);
    if (!main || !list)
        return std::nullopt;
    auto box = [](const Rect& r) {
        return std::array<int16_t, 4>{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                                      static_cast<int16_t>(r.Width()),
                                      static_cast<int16_t>(r.Height())};
    };
    WindowGeometry g;
    g.mainWin = box(main->Place());
    g.priceWin = box(list->Place());
    for (WindowKind kind : {WindowKind::Slots, WindowKind::Bays}) {
        if (const WindowHost* w = windows_.Find(kind)) {
            const Rect p = w->Place();
            const std::array<int16_t, 2> pos{static_cast<int16_t>(p.left),
                                             static_cast<int16_t>(p.top)};
            (kind == WindowKind::Slots ? g.slotsPos : g.baysPos) = pos;
        }
    }
    return g;
}

}  // namespace zemo
