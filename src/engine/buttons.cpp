/*
 * Keeps button and menu states in memory and switches the buttons when a category choice is made
 * or undone.
 */
#include "engine/buttons.h"

#include "refdata/vocabulary.h"

namespace zemo {

RecordingButtons::RecordingButtons() {
    for (int command : kUsBut) buttons_[command] = command == 300;
}

bool RecordingButtons::IsEnabled(int command) const {
    auto it = buttons_.find(command);
    return it != buttons_.end() && it->second;
}

bool RecordingButtons::IsMenuItemEnabled(int command) const {
    auto it = menu_.find(command);
    // An unrecorded menu item counts as enabled, an unrecorded button as disabled.
    return it == menu_.end() || it->second;
}

// The buttons' commands are the record types of the categories they list.
void ValidButtons(MainButtons& buttons, uint16_t command, int flag) {
    constexpr int kSystem = Code(RecType::RT_SYSTEM);
    if (command == kSystem) {
        // With flag 1, 300 gives true == false and goes off, while 301 gives false == false and
        // goes on.
        for (int b : kUsBut) buttons.Enable(b, (b == kSystem) == (flag == 0));
        return;
    }
    const RecordTypeInfo* category = FindRecordType(command);
    if (category && category->oncePerConfiguration)
        buttons.Enable(command, flag == 0);
}

}  // namespace zemo
