#pragma once
// The help file of the help library ("PRCP01.HLP"): panels keyed by a number or by a name of
// up to 7 characters, each with a title and a body that may link to other panels, and an
// optional index panel. Plain UTF-8 text, one directive or body line a line:
//
//     ZEMOHELP 1                          the first line, as it stands
//     @# a comment                        skipped anywhere
//     @panel #722 Keys help               a panel by number (1 to 65535) and its title
//     Ctrl+1 to Ctrl+8 press the buttons. body lines, up to the next @panel or @index
//     See [[#1|Extended help]], [[D325SX]] and [[#index|the index]].
//     @@ a body line that starts with "@"
//     @panel D325SX Desktop 325SX         a panel by name: 1 to 7 characters
//     @index Help index                   the index panel (at most one)
//
// A link is [[KEY]] or [[KEY|text]]; KEY is #N, a name, or #index; without a text the target's
// title is shown. The file is untrusted: whatever it holds, Parse answers a file or the first
// fault with its line, never reads out of bounds, and refuses links to panels it lacks.
//
//     HelpFileError error;
//     std::optional<HelpFile> file = HelpFile::Load(dir + "PRCP01.HLP", error);
//     if (!file) std::cerr << error.Text("PRCP01.HLP") << "\n";
//     if (const HelpPanel* p = file->FindName("MEMORY ")) ... p->title

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help.h"

namespace zemo {

inline constexpr char kHelpFileMagic[] = "ZEMOHELP 1";
inline constexpr size_t kMaxHelpFileBytes = 1 << 20;
inline constexpr size_t kMaxHelpLineBytes = 1000;
inline constexpr size_t kMaxHelpTitleBytes = 200;
inline constexpr size_t kMaxHelpPanels = 4096;
inline constexpr size_t kHelpNameChars = 7;
inline constexpr char kHelpIndexKey[] = "index";

struct HelpPanel {
    std::string key;      // "722" for #722, the name, or "index"
    uint32_t number = 0;  // 0 for a named panel and the index
    std::string title;
    std::vector<HelpSpan> body;  // links hold their target's key
    int line = 0;                // where the panel starts in the file
};

struct HelpFileError {
    int line = 0;  // 0: the file as a whole
    std::string why;
    bool unreadable = false;  // the file could not be read at all (no fault of its contents)
    // "NAME: line N: why", or "NAME: why" for the whole file.
    std::string Text(std::string_view fileName) const;
};

class HelpFile {
  public:
    [[nodiscard]] static std::optional<HelpFile> Parse(std::string_view text, HelpFileError& error);
    // Reads and parses the file; a file that cannot be read, or is larger than
    // kMaxHelpFileBytes, is an error of the whole file.
    [[nodiscard]] static std::optional<HelpFile> Load(const std::string& path,
                                                      HelpFileError& error);

    const HelpPanel* FindNumber(uint32_t number) const;
    // The panel named `name`, compared without its trailing blanks and anything from a
    // terminator on (a catalogue's 7-character panel name); null for an empty name.
    const HelpPanel* FindName(std::string_view name) const;
    // The index panel of the file, or null.
    const HelpPanel* Index() const;
    // The panel a link's key names (its number, name or "index").
    const HelpPanel* FindKey(std::string_view key) const;

    // What the help window shows for the index: the file's index panel, or else a list of every
    // panel in file order, each a link.
    HelpPage IndexPage() const;
    // A panel as the help window shows it, links without a text of their own given their
    // target's title.
    HelpPage Page(const HelpPanel& panel) const;

    const std::vector<HelpPanel>& panels() const { return panels_; }
    // The title of the index made from the panels, and of links to it (UTF-8, "Index").
    void SetIndexTitle(std::string title) { indexTitle_ = std::move(title); }

  private:
    std::vector<HelpPanel> panels_;
    std::string indexTitle_ = "Index";
};

}  // namespace zemo
