#pragma once
// A whole session driven by fuzz input: a user who answers every dialog, box and file dialog
// from a stream of choice bytes, and the main window commands such a user gives. The targets
// that reach the engine (a saved configuration loaded through Get Configuration, a catalogue
// started as the program starts, a script) share it, and so do the unit tests that replay their
// seeds.
//
//     FuzzSession s(dataDirectory);            // start-up as zemo's, into a scratch directory
//     if (s.started()) s.Drive(choices);       // commands, dialogs and boxes from the bytes

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/run.h"
#include "commands/session.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_surface.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "resources/dialogs.h"
#include "windows/program.h"

namespace zemo::fuzz {

inline void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// The choice bytes; zero once they run out, so every run ends the same way.
class Choices {
  public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    int Below(int n) { return n <= 0 ? 0 : Next() % n; }
    bool Done() const { return at_ >= size_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A directory of its own for what the session writes, removed at the end.
class Scratch {
  public:
    Scratch() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zemo-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data()))
            path_ = tmpl;
        Check(!path_.empty());
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Event lines go nowhere.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// The user: each dialog gets a few actions on its own controls (list selections and double
// clicks, buttons, typed texts, scrolls), then Cancel; each box one of its buttons; each file
// dialog a name in the scratch directory, or Cancel.
class FuzzUi : public HeadlessUi {
  public:
    FuzzUi(EventLog& events, const Scratch& scratch)
        : HeadlessUi(events, nullptr), scratch_(scratch) {}
    void SetChoices(Choices* choices) { choices_ = choices; }

    int MessageBox(std::string_view, std::string_view, BoxButtons buttons, BoxIcon) override {
        switch (buttons) {
            case BoxButtons::Ok:
                return kIdOk;
            case BoxButtons::OkCancel:
                return Pick().Below(2) ? kIdCancel : kIdOk;
            case BoxButtons::YesNo:
                return Pick().Below(2) ? kIdNo : kIdYes;
            case BoxButtons::YesNoCancel: {
                constexpr int kAnswers[] = {kIdYes, kIdNo, kIdCancel};
                return kAnswers[Pick().Below(3)];
            }
        }
        return kIdOk;
    }

    // The next file dialog is answered with `path`.
    void AnswerNextFile(std::string path) { next_ = std::move(path); }

    std::optional<std::string> FileDialog(const FileDialogParams& params) override {
        if (next_) {
            std::optional<std::string> path = std::move(next_);
            next_.reset();
            return path;
        }
        const int k = Pick().Below(5);
        if (k == 0)
            return std::nullopt;
        std::string name = scratch_ / ("f" + std::to_string(k % 3));
        if (k == 4)
            name += ".TXT";
        else if (!params.defaultExtension.empty())
            name += "." + params.defaultExtension;
        return name;
    }

    bool SetClipboardText(std::string_view) override { return true; }
    bool FontDialog(LogFont&) override { return Pick().Below(2) == 1; }

    int RunDialog(int templateId, DialogProc& proc) override {
        const DialogTemplate* t = FindDialogTemplate(templateId);
        Check(t != nullptr);
        HeadlessDialog dlg(templateId);
        proc.OnInit(dlg);
        std::vector<int> lists, buttons, edits;
        for (const DialogSection& section : t->sections) {
            for (const ControlTemplate& c : section.controls) {
                if (c.kind == ControlKind::ListBox)
                    lists.push_back(c.id);
                else if (c.kind == ControlKind::Edit)
                    edits.push_back(c.id);
                else if (c.kind == ControlKind::PushButton ||
                         c.kind == ControlKind::DefaultPushButton)
                    buttons.push_back(c.id);
            }
        }
        for (int step = 0; step < 12 && !dlg.ended() && !Pick().Done(); ++step)
            Act(dlg, proc, t->HasScrollBar(), lists, buttons, edits);
        // Cancel until it closes: a category listing goes back to its plain list first.
        for (int k = 0; k < 4 && !dlg.ended(); ++k)
            proc.OnCommand(dlg, proc.CancelId(), Notify::Clicked);
        if (!dlg.ended())
            proc.OnClose(dlg);
        Check(dlg.ended());
        return dlg.result();
    }

  private:
    void Act(HeadlessDialog& dlg, DialogProc& proc, bool scrolls, const std::vector<int>& lists,
             const std::vector<int>& buttons, const std::vector<int>& edits) {
        Choices& c = Pick();
        switch (c.Below(5)) {
            case 0:
            case 1:
                if (!lists.empty()) {
                    const int list =
                        lists[static_cast<size_t>(c.Below(static_cast<int>(lists.size())))];
                    const int count = dlg.ListCount(list);
                    if (count > 0) {
                        dlg.ListSelect(list, c.Below(count));
                        proc.OnCommand(dlg, list,
                                       c.Below(4) == 0 ? Notify::DblClick : Notify::SelChange);
                    }
                }
                break;
            case 2:
                if (!buttons.empty()) {
                    const int id =
                        buttons[static_cast<size_t>(c.Below(static_cast<int>(buttons.size())))];
                    if (dlg.IsEnabled(id))
                        proc.OnCommand(dlg, id, Notify::Clicked);
                }
                break;
            case 3:
                if (!edits.empty()) {
                    const int id =
                        edits[static_cast<size_t>(c.Below(static_cast<int>(edits.size())))];
                    std::string text;
                    for (int n = c.Below(9); n > 0; --n) text += static_cast<char>(c.Next());
                    dlg.SetText(id, text);
                    proc.OnCommand(dlg, id, Notify::Changed);
                }
                break;
            default:
                if (scrolls)
                    proc.OnScroll(dlg, kIdDialogScrollBar, static_cast<ScrollAction>(c.Below(8)),
                                  c.Below(40));
                break;
        }
    }

    // The choices of the run under way; none outside one (every box takes its first button).
    Choices& Pick() { return choices_ ? *choices_ : none_; }

    const Scratch& scratch_;
    Choices* choices_ = nullptr;
    Choices none_{nullptr, 0};
    std::optional<std::string> next_;
};

// The main window commands a user gives; Exit and Print are left out (one ends the session,
// the other needs a printer).
inline constexpr int kCommands[] = {
    cmd::Undo,          cmd::Clear,
    cmd::DeleteMark,    cmd::Copy,
    cmd::SaveConfig,    cmd::SaveConfigAs,
    cmd::SaveText,      cmd::SaveTextAs,
    cmd::AppendText,    cmd::AppendTextTo,
    cmd::GetConfig,     cmd::NumSystems,
    cmd::CustomerInfo,  cmd::PriceInSelection,
    cmd::Slots,         cmd::Bays,
    cmd::SelectPrinter, cmd::About,
    cmd::PriceListFont, cmd::SaveSettings,
};

class FuzzSession {
  public:
    // Starts a session on the data in `dataDirectory`; its settings and every file it saves go
    // to the scratch directory.
    explicit FuzzSession(const std::string& dataDirectory)
        : out_(&null_), events_(out_), ui_(events_, scratch_), program_(ui_, env_, windows_) {
        ui_.InsideDialog = [this] { windows_.PaintInvalid(); };
        started_ = program_.Start({dataDirectory, scratch_.path(), false}) == 0;
    }

    bool started() const { return started_; }
    Session& session() { return session_; }
    const Scratch& scratch() const { return scratch_; }

    // What a user does, read from `choices` until they run out: commands of the main window,
    // the categories' parts lists most often, clicks on lines of the price list, the pricing
    // options; each followed by the paint the host gives the price list.
    void Drive(Choices& choices, int maxCommands = 64) {
        ui_.SetChoices(&choices);
        for (int n = 0; n < maxCommands && !choices.Done(); ++n) {
            const int kind = choices.Below(8);
            if (kind < 4) {
                session_.Command(cmd::FirstCategory +
                                 choices.Below(cmd::LastCategory - cmd::FirstCategory + 1));
            } else if (kind == 4) {
                session_.ClickLine(choices.Below(session_.areas().curline + 2) - 1);
            } else if (kind == 5) {
                session_.Command(cmd::FirstPricing +
                                 choices.Below(cmd::LastPricing - cmd::FirstPricing + 1));
            } else {
                session_.Command(kCommands[choices.Below(static_cast<int>(std::size(kCommands)))]);
            }
            Paint();
            CheckAreas();
        }
        ui_.SetChoices(nullptr);
    }

    // Get Configuration with the file `path`.
    void Load(const std::string& path) {
        ui_.AnswerNextFile(path);
        session_.Command(cmd::GetConfig);
        Paint();
    }

    // The areas stay within their capacities whatever the user did.
    void CheckAreas() {
        const WorkAreas& a = session_.areas();
        Check(a.curline >= 0 && a.curline <= kUsableLines);
        Check(a.LastGroup() >= -1 && a.LastGroup() < kMaxGroups);
        Check(a.LastRes() >= -1 && a.LastRes() < kMaxResources);
        Check(a.LabelCount() >= 0 && a.LabelCount() <= kMaxLabels);
    }

  private:
    // What a window system does once a command has returned.
    void Paint() {
        program_.Settle();
        windows_.PaintInvalid();
    }

    Scratch scratch_;
    NullBuffer null_;
    std::ostream out_;
    EventLog events_;
    FuzzUi ui_;
    ProcessEnvironment env_;
    HeadlessWindowSystem windows_;
    Program program_;
    Session& session_ = program_.session();
    bool started_ = false;
};

}  // namespace zemo::fuzz
