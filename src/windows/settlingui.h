#pragma once
// The platform's Ui as the program's Session sees it: everything goes to the host's Ui, and
// after each event a dialog's procedure handles, the program settles its windows. A part
// chosen in the parts list, an option taken, a number of systems set: the price list behind
// the dialog then shows the new lines with their quantities, totals and the total row, as it
// will once the dialog has closed, instead of lines half laid out.
//
//     SettlingUi ui(hostUi, [this] { Settle(); });
//     Session session(ui, ...);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/ui.h"

namespace zemo {

class SettlingUi : public Ui {
  public:
    SettlingUi(Ui& host, std::function<void()> settle) : host_(host), settle_(std::move(settle)) {}

    int MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                   BoxIcon icon) override {
        return host_.MessageBox(caption, text, buttons, icon);
    }
    void Beep() override {
        if (!beepsMuted_)
            host_.Beep();
    }
    // While the program tries what the user did not ask for (every system for a list), its
    // refusals do not beep.
    void SetBeepsMuted(bool muted) { beepsMuted_ = muted; }
    void SetWords(const HostWords& words) override { host_.SetWords(words); }
    void SetHourglass(bool on) override { host_.SetHourglass(on); }
    int RunDialog(int templateId, DialogProc& proc) override;
    MenuHost& Menu() override { return host_.Menu(); }
    std::optional<std::string> FileDialog(const FileDialogParams& params) override {
        return host_.FileDialog(params);
    }
    bool SetClipboardText(std::string_view text) override { return host_.SetClipboardText(text); }
    int ChooseRow(const RowChoice& choice) override { return host_.ChooseRow(choice); }
    bool FontDialog(LogFont& font) override { return host_.FontDialog(font); }
    std::vector<PrinterEntry> Printers() const override { return host_.Printers(); }
    std::unique_ptr<PrintDevice> CreateDC(std::string_view driver, std::string_view device,
                                          std::string_view port,
                                          const std::optional<PaperSize>& paper) override {
        return host_.CreateDC(driver, device, port, paper);
    }
    void ServeMessages() override { host_.ServeMessages(); }
    void HelpQuit(std::string_view helpFile) override { host_.HelpQuit(helpFile); }

  private:
    Ui& host_;
    std::function<void()> settle_;
    bool beepsMuted_ = false;
};

}  // namespace zemo
