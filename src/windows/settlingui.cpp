/*
 * Puts a forwarding procedure between the host and a dialog's own procedure for the length of one
 * RunDialog call. Init, command, scroll and close events go to the dialog first and the settle
 * callback runs second, so it sees what the event changed. The two queries pass through without
 * settling.
 */
#include "windows/settlingui.h"

namespace zemo {

namespace {
// A dialog procedure followed by the program's settling after each of its events.
class SettlingProc : public DialogProc {
  public:
    SettlingProc(DialogProc& proc, const std::function<void()>& settle)
        : proc_(proc), settle_(settle) {}

    void OnInit(DialogHost& dlg) override {
        proc_.OnInit(dlg);
        settle_();
    }
    void OnCommand(DialogHost& dlg, int id, Notify code) override {
        proc_.OnCommand(dlg, id, code);
        settle_();
    }
    void OnScroll(DialogHost& dlg, int id, ScrollAction action, int pos) override {
        proc_.OnScroll(dlg, id, action, pos);
        settle_();
    }
    int CancelId() const override { return proc_.CancelId(); }
    std::vector<ListedEntry> ListedEntries(int listId) const override {
        return proc_.ListedEntries(listId);
    }
    void OnClose(DialogHost& dlg) override {
        proc_.OnClose(dlg);
        settle_();
    }

  private:
    DialogProc& proc_;
    const std::function<void()>& settle_;
};
}  // namespace

int SettlingUi::RunDialog(int templateId, DialogProc& proc) {
    // Holds references to proc and settle_, so it must not be used after this call returns.
    SettlingProc settling(proc, settle_);
    return host_.RunDialog(templateId, settling);
}

}  // namespace zemo
