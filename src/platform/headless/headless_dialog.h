#pragma once
// A modal dialog of the scripted host: control state kept in memory, starting from the dialog's
// template (its caption and its controls' resource texts). A control the procedure addresses
// that the template lacks still works, and is remembered: StrayControls() lets tests show that
// every procedure and its template agree.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "resources/dialogs.h"

namespace zemo {

class HeadlessDialog : public DialogHost {
  public:
    explicit HeadlessDialog(int templateId);

    int templateId() const { return templateId_; }
    bool ended() const { return ended_; }
    int result() const { return result_; }
    // The numbers the procedure addressed that the template has no control for, ascending.
    std::vector<int> StrayControls() const { return {strays_.begin(), strays_.end()}; }

    void SetTitle(std::string_view text) override { title_ = std::string(text); }
    std::string Title() const override { return title_; }
    void SetText(int id, std::string_view text) override { Get(id).text = std::string(text); }
    std::string GetText(int id) const override;
    void Enable(int id, bool enabled) override { Get(id).enabled = enabled; }
    bool IsEnabled(int id) const override;
    void SetFocus(int id) override {
        Get(id);
        focus_ = id;
    }
    int focus() const { return focus_; }

    void ListReset(int id) override;
    void ListAdd(int id, std::string_view text) override;
    int ListCount(int id) const override;
    std::string ListText(int id, int index) const override;
    void ListSelect(int id, int index) override;
    int ListSelection(int id) const override;

    void SetScrollRange(int id, int min, int max) override;
    void SetScrollPos(int id, int pos) override;
    int ScrollPos(int id) const override;

    void End(int result) override {
        ended_ = true;
        result_ = result;
    }

  private:
    struct Control {
        std::string text;
        bool enabled = true;
        std::vector<std::string> items;
        int selection = -1;
        int scrollMin = 0, scrollMax = 0, scrollPos = 0;
    };
    const Control* Find(int id) const;
    Control& Get(int id);
    void Note(int id) const;

    int templateId_;
    const DialogTemplate* template_;
    mutable std::set<int> strays_;
    std::string title_;
    std::map<int, Control> controls_;
    int focus_ = 0;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace zemo
