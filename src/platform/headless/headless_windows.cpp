/*
 * Simulates a window system in memory: windows are records of state, and events reach their
 * procedures only through direct calls. CreateWindow registers a window and runs its procedure's
 * first events; afterwards the host delivers input with Send and repaints with PaintInvalid.
 * Windows call back into the system for focus, stacking order and removal. A destroyed window is
 * parked in gone_ and freed at the start of the next Send or PaintInvalid, so pointers to it must
 * not be kept beyond that.
 */
#include "platform/headless/headless_windows.h"

#include <algorithm>

namespace zemo {

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, const WindowParams& params,
                               WindowProc& proc)
    : system_(system),
      kind_(params.kind),
      proc_(proc),
      caption_(params.caption),
      place_(params.place) {}

void HeadlessWindow::Update() {
    if (invalid_)
        Paint(system_.surface());
}

void HeadlessWindow::Paint(Surface& surface) {
    // The marks are cleared before the procedure runs, so an Invalidate made while painting stays
    // pending for a later paint instead of being lost.
    invalid_ = false;
    whole_ = false;
    invalidRects_.clear();
    scrolls_.clear();
    if (system_.drawing())
        proc_.OnPaint(*this, surface, ClientRect());
}

void HeadlessWindow::Move(const Rect& place) {
    // Compared before place_ is overwritten. A pure move sends no OnSize, and when OnSize does
    // run, ClientRect already gives the new size.
    const bool resized = place.Width() != place_.Width() || place.Height() != place_.Height();
    place_ = place;
    if (resized)
        proc_.OnSize(*this, place_.Width(), place_.Height());
}

void HeadlessWindow::BringToTop() {
    ++raised_;
    system_.Raise(kind_);
}

void HeadlessWindow::Destroy() {
    if (destroyed_)
        return;
    // Set before OnDestroy, so a Destroy called again from inside the procedure returns at once
    // and OnDestroy runs once.
    destroyed_ = true;
    timers_.clear();
    proc_.OnDestroy(*this);
    system_.Destroyed(*this);
}

void HeadlessWindow::SetScrollRange(int bar, int min, int max) {
    ScrollBar& b = bars_[bar];
    b.min = min;
    b.max = max;
}

int HeadlessWindow::ScrollPos(int bar) const {
    const auto it = bars_.find(bar);
    return it == bars_.end() ? 0 : it->second.pos;
}

void HeadlessWindow::CreateButton(int id, std::string_view text, const Rect& place) {
    const auto it = controls_.find(id);
    // Creating a button again under the same id keeps its enabled state; a new id starts enabled.
    const bool enabled = it == controls_.end() || it->second.enabled;
    controls_[id] = Control{true, std::string(text), place, enabled};
}

void HeadlessWindow::CreateScrollBar(int id, const Rect& place) {
    controls_[id] = Control{false, "", place, true};
}

void HeadlessWindow::EnableControl(int id, bool enabled) {
    const auto it = controls_.find(id);
    if (it != controls_.end())
        it->second.enabled = enabled;
}

bool HeadlessWindow::IsControlEnabled(int id) const {
    const auto it = controls_.find(id);
    return it != controls_.end() && it->second.enabled;
}

void HeadlessWindow::SetControlText(int id, std::string_view text) {
    const auto it = controls_.find(id);
    if (it != controls_.end())
        it->second.text = std::string(text);
}

void HeadlessWindow::SetFocus() {
    system_.SetFocusTo(this);
}

bool HeadlessWindow::HasFocus() const {
    return system_.focus() == this;
}

const HeadlessWindow::ScrollBar* HeadlessWindow::scrollBar(int bar) const {
    const auto it = bars_.find(bar);
    return it == bars_.end() ? nullptr : &it->second;
}

const HeadlessWindow::Control* HeadlessWindow::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

HeadlessWindowSystem::HeadlessWindowSystem() = default;
HeadlessWindowSystem::~HeadlessWindowSystem() = default;

WindowHost* HeadlessWindowSystem::CreateWindow(const WindowParams& params, WindowProc& proc) {
    const bool child = params.kind != WindowKind::Startup && params.kind != WindowKind::Main;
    // One window per kind, and a child needs the main window to exist first; otherwise the caller
    // gets nullptr.
    if ((child && !Get(WindowKind::Main)) || Get(params.kind))
        return nullptr;
    auto window = std::make_unique<HeadlessWindow>(*this, params, proc);
    HeadlessWindow* w = window.get();
    // Registered before OnCreate, so the procedure can already find its own window through the
    // system.
    windows_[params.kind] = std::move(window);
    if (params.kind == WindowKind::PriceList)
        order_.insert(order_.begin(), params.kind);
    else if (child)
        order_.push_back(params.kind);
    proc.OnCreate(*w);
    // The procedure may have destroyed the window in OnCreate. The object is then held by gone_,
    // which is why w can still be asked.
    if (!w->destroyed())
        proc.OnSize(*w, w->Place().Width(), w->Place().Height());
    return w->destroyed() ? nullptr : w;
}

HeadlessWindow* HeadlessWindowSystem::Get(WindowKind kind) {
    const auto it = windows_.find(kind);
    return it == windows_.end() ? nullptr : it->second.get();
}

void HeadlessWindowSystem::SetFocusTo(HeadlessWindow* w) {
    if (w == focus_)
        return;
    if (focus_)
        focus_->Invalidate();
    focus_ = w;
    if (focus_)
        focus_->Invalidate();
}

bool HeadlessWindowSystem::Above(WindowKind upper, WindowKind lower) const {
    const auto u = std::find(order_.begin(), order_.end(), upper);
    const auto l = std::find(order_.begin(), order_.end(), lower);
    // A later position is nearer the top: with the price list at 0 and a side window at 1, the
    // side window is above. A kind that is not in order_, such as the main window, gives false.
    return u != order_.end() && l != order_.end() && u > l;
}

void HeadlessWindowSystem::Raise(WindowKind kind) {
    const auto it = std::find(order_.begin(), order_.end(), kind);
    if (it == order_.end() || kind == WindowKind::PriceList)
        return;
    order_.erase(it);
    order_.push_back(kind);
}

void HeadlessWindowSystem::Destroyed(HeadlessWindow& w) {
    if (focus_ == &w)
        focus_ = nullptr;
    std::erase(order_, w.Kind());
    const auto it = windows_.find(w.Kind());
    // Removes the entry only if it still holds this very window, not another one of the same kind.
    if (it != windows_.end() && it->second.get() == &w) {
        // Ownership moves to gone_ because Destroy may be running inside one of the window's own
        // events, which still has to return through the object.
        gone_.push_back(std::move(it->second));
        windows_.erase(it);
    }
}

void HeadlessWindowSystem::Send(WindowKind kind,
                                const std::function<void(WindowProc&, WindowHost&)>& event) {
    gone_.clear();
    if (HeadlessWindow* w = Get(kind))
        event(w->proc(), *w);
}

void HeadlessWindowSystem::PaintInvalid() {
    gone_.clear();
    // The record keeps what this round of paints draws, not every paint of the run.
    if (drawing_ && AnyInvalid())
        surface_.ClearRecord();
    // A window invalidated by an earlier paint of this round is still painted now if its kind
    // comes later in the map; otherwise it waits for the next round.
    for (auto& [kind, w] : windows_)
        if (w->invalid())
            w->Paint(surface_);
}

bool HeadlessWindowSystem::AnyInvalid() const {
    for (const auto& [kind, w] : windows_)
        if (w->invalid())
            return true;
    return false;
}

int HeadlessWindow::PopupMenu(const std::vector<PopupItem>& items, int32_t x, int32_t y) {
    system_.NotePopup({items, x, y});
    const int answer = system_.popupAnswer();
    // The preset answer counts only if this menu offers it enabled: with 301 preset, a menu where
    // 301 is disabled or absent returns 0, as if dismissed.
    for (const PopupItem& item : items)
        if (item.command == answer && item.enabled)
            return answer;
    return 0;
}

void HeadlessWindowSystem::ShowText(const TextWindowParams& params) {
    texts_[params.kind] = params;
    ++textShown_;
    if (TextShown)
        TextShown(params);
}

void HeadlessWindowSystem::UpdateText(const TextWindowParams& params) {
    // A kind never shown is ignored, and neither the count nor TextShown is touched.
    if (auto it = texts_.find(params.kind); it != texts_.end())
        it->second = params;
}

const TextWindowParams* HeadlessWindowSystem::TextWindow(TextWindowKind kind) const {
    auto it = texts_.find(kind);
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace zemo
