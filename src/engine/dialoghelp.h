#pragma once
// What the part and option dialogs ask of context help: whether a record (or the record of a
// part number, or the record selected in a parts list) has a help panel, and showing the panel
// the last look-up found. The dialogs enable their Help button from these look-ups, so with no
// help instance (NoDialogHelp) the button stays disabled.

#include <string_view>

#include "platform/dialog.h"
#include "refdata/records.h"

namespace zemo {

class PartSelection;

class DialogHelp {
  public:
    virtual ~DialogHelp() = default;
    // 1 when the first record with this 7-character part number has a panel; 0 otherwise.
    [[nodiscard]] virtual int TestHelp(std::string_view partNum) = 0;
    // 1 when `record` has a panel; 0 otherwise.
    [[nodiscard]] virtual int FindHelp(const CatRecord& record) = 0;
    // The same for a panel name that a dialog looked up once (FindHelpPanel of the record):
    // 1 when there is help and `panel` names one; 0 otherwise.
    [[nodiscard]] virtual int UsePanel(std::string_view panel) = 0;
    // 1 when the record of the parts list's selected entry has a panel (found as FindPart
    // finds it); 0 otherwise.
    [[nodiscard]] virtual int CheckHelp(PartSelection& list, DialogHost& dlg) = 0;
    // Shows the panel of the last look-up that answered 1 (the dialogs' Help button).
    virtual void ShowHelpPan() = 0;
};

// No help instance: every look-up answers 0.
class NoDialogHelp : public DialogHelp {
  public:
    int TestHelp(std::string_view) override { return 0; }
    int FindHelp(const CatRecord&) override { return 0; }
    int UsePanel(std::string_view) override { return 0; }
    int CheckHelp(PartSelection&, DialogHost&) override { return 0; }
    void ShowHelpPan() override {}
};

}  // namespace zemo
