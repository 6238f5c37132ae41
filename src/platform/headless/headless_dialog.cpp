/*
 * Keeps a dialog's controls as entries of a map, filled from the template and then changed by the
 * dialog procedure. The setters go through Get, which creates a missing entry; the readers go
 * through Find, which does not, and fall back to a default. Both paths pass Note, so a read of an
 * unknown control is remembered as well as a write.
 */
#include "platform/headless/headless_dialog.h"

#include <algorithm>

namespace zemo {

HeadlessDialog::HeadlessDialog(int templateId)
    : templateId_(templateId), template_(FindDialogTemplate(templateId)) {
    // Without a template the title and the map start empty, and Note records no strays, as there
    // is nothing to compare with.
    if (!template_)
        return;
    title_ = std::string(template_->caption);
    for (const DialogSection& section : template_->sections)
        for (const ControlTemplate& control : section.controls)
            controls_[control.id].text = std::string(control.text);
}

void HeadlessDialog::Note(int id) const {
    if (template_ && !template_->Find(id))
        strays_.insert(id);
}

HeadlessDialog::Control& HeadlessDialog::Get(int id) {
    Note(id);
    return controls_[id];
}

const HeadlessDialog::Control* HeadlessDialog::Find(int id) const {
    Note(id);
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

std::string HeadlessDialog::GetText(int id) const {
    const Control* c = Find(id);
    return c ? c->text : std::string();
}

bool HeadlessDialog::IsEnabled(int id) const {
    const Control* c = Find(id);
    // A control nothing has set up counts as enabled, the same default a new Control has.
    return !c || c->enabled;
}

void HeadlessDialog::ListReset(int id) {
    Control& c = Get(id);
    c.items.clear();
    c.selection = -1;
}

void HeadlessDialog::ListAdd(int id, std::string_view text) {
    Get(id).items.emplace_back(text);
}

int HeadlessDialog::ListCount(int id) const {
    const Control* c = Find(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

std::string HeadlessDialog::ListText(int id, int index) const {
    const Control* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size()))
        return {};
    return c->items[static_cast<size_t>(index)];
}

void HeadlessDialog::ListSelect(int id, int index) {
    Control& c = Get(id);
    // The list must be filled before this call: any index outside the present items, -1 included,
    // clears the selection.
    c.selection = (index >= 0 && index < static_cast<int>(c.items.size())) ? index : -1;
}

int HeadlessDialog::ListSelection(int id) const {
    const Control* c = Find(id);
    return c ? c->selection : -1;
}

void HeadlessDialog::SetScrollRange(int id, int min, int max) {
    Control& c = Get(id);
    c.scrollMin = min;
    // A max below min becomes min, since std::clamp needs ordered bounds.
    c.scrollMax = std::max(min, max);
    c.scrollPos = std::clamp(c.scrollPos, c.scrollMin, c.scrollMax);
}

void HeadlessDialog::SetScrollPos(int id, int pos) {
    Control& c = Get(id);
    // A new control has the range 0 to 0, so position 5 set before SetScrollRange is stored as 0.
    c.scrollPos = std::clamp(pos, c.scrollMin, c.scrollMax);
}

int HeadlessDialog::ScrollPos(int id) const {
    const Control* c = Find(id);
    return c ? c->scrollPos : 0;
}

}  // namespace zemo
