/*
 * Turns the text of a help file into a checked list of panels, then answers lookups and display
 * pages from that list. Load reads the bytes and hands them to Parse, which runs a one-use Parser
 * over them line by line; Directive either opens a panel or passes the line on to the body of the
 * panel opened last. Parsing stops at the first fault and reports it through the caller's
 * HelpFileError. Links are collected while reading and checked at the end, so that Page can later
 * fill in missing link texts by key.
 */
#include "help/helpfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "common/atomicfile.h"
#include "common/trim.h"

namespace zemo {

namespace {

// What separates the words of a help file line.
constexpr std::string_view kSpaceOrTab = " \t";

constexpr std::string_view kPanelDirective = "@panel";
constexpr std::string_view kIndexDirective = "@index";
// Compared with the first two bytes of a line, so no blank has to follow: "@#note" is a comment
// too.
constexpr std::string_view kCommentDirective = "@#";
// The "#" keeps this apart from panel names, since ValidName refuses a name that starts with one.
constexpr std::string_view kIndexLinkKey = "#index";

// Whether `s` is well-formed UTF-8 without control characters other than a tab.
bool CleanUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        // n is the number of continuation bytes the lead byte asks for, and cp starts with the
        // lead byte's payload bits. For C3 A9, n is 1 and cp goes from 0x03 to (0x03 << 6) | 0x29
        // = 0xE9.
        size_t n = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07u;
        } else {
            // Stray continuation bytes (80 to BF) end here, and so do C0 and C1, which could only
            // start overlong forms, and F5 to FF, which lie past U+10FFFF. That is why the check
            // below needs no overlong case for n == 1.
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap. The lead byte and its n
        // followers need n + 1 bytes; with n = 2 and two bytes left the sequence is cut short and
        // s[i + 2] would be out of bounds.
        if (s.size() - i <= n)
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool NameChar(char c) {
    // Brackets and the bar are left out because they delimit links. Bytes from 0x80 up fail
    // whether char is signed (they are negative) or not (they exceed 0x7F), so names are plain
    // ASCII.
    return c > ' ' && c < 0x7F && c != '[' && c != ']' && c != '|';
}

// A panel name as the file may write it: 1 to 7 name characters, not starting with "#", not
// all digits and not "index" (so that no name reads as a number's key or the index's).
bool ValidName(std::string_view name) {
    // True for an empty name as well, which does no harm because the empty test below refuses that
    // first; the same test guards name[0].
    const bool digits =
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    return !name.empty() && name.size() <= kHelpNameChars && name[0] != '#' && !digits &&
           name != kHelpIndexKey && std::all_of(name.begin(), name.end(), NameChar);
}

// "#N" with N from 1 to 65535.
std::optional<uint32_t> PanelNumber(std::string_view key) {
    if (key.size() < 2 || key[0] != '#')
        return std::nullopt;
    const std::string_view digits = key.substr(1);
    // Guarantees that only digits reach from_chars, and the size test above that there is at least
    // one.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // A number too large for 32 bits comes back as an error code, not as a wrapped value. 0 is
    // refused because HelpPanel uses it to mark panels without a number.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 65535)
        return std::nullopt;
    return n;
}

// The key a link or a panel header writes, as panels are keyed: "722", a name, "index".
std::optional<std::string> KeyOf(std::string_view written, bool allowIndex) {
    if (allowIndex && written == kIndexLinkKey)
        return std::string(kHelpIndexKey);
    // The number is written out afresh, so different spellings share one key: "#7" and "#007" both
    // become "7". The same normalising in StartPanel is what makes links and panels match by plain
    // string comparison.
    if (const std::optional<uint32_t> n = PanelNumber(written))
        return std::to_string(*n);
    if (ValidName(written))
        return std::string(written);
    return std::nullopt;
}

// A name key that could be mistaken for the index or a number.
bool NameKey(const HelpPanel& p) {
    // The index has number 0 like a named panel, so its key must be tested as well. Without the
    // number test FindName("722") would answer panel #722.
    return p.number == 0 && p.key != kHelpIndexKey;
}

// Reads one text once: Run moves the panels out and nothing resets the position or the failure
// flag. The text and the error object must outlive the parser, which refers to both without
// copying them.
class Parser {
  public:
    Parser(std::string_view text, HelpFileError& error) : text_(text), error_(error) {}

    std::optional<std::vector<HelpPanel>> Run() {
        if (text_.size() > kMaxHelpFileBytes)
            return Fail(0, "larger than 1 MiB");
        std::string_view line;
        if (!NextLine(line))
            return Fail(0,
                        "empty; a help file starts with \"" + std::string(kHelpFileMagic) + "\"");
        // The match is exact except for a CR, which NextLine has taken off; a trailing blank or a
        // byte order mark before the word is refused.
        if (line != kHelpFileMagic)
            return Fail(1, "not a help file: the first line must be \"" +
                               std::string(kHelpFileMagic) + "\"");
        while (NextLine(line)) {
            // Checked before the line is interpreted, so titles, names and body text need no check
            // of their own. Comment lines are held to it too.
            if (!CleanUtf8(line))
                return Fail(lineNo_, "not UTF-8 text, or a control character");
            if (!Directive(line))
                return std::nullopt;
        }
        // NextLine answers false both at the end of the text and at an overlong line; only the
        // flag tells a finished file from a refused one.
        if (failed_)
            return std::nullopt;
        EndPanel();
        // Done after the last line so that a link may point forward to a panel defined further
        // down.
        if (!CheckLinks())
            return std::nullopt;
        return std::move(panels_);
    }

  private:
    // Returns nullopt so that Run can pass the result straight on; the bool methods call it for
    // its effect and return false themselves.
    std::nullopt_t Fail(int line, std::string why) {
        error_.line = line;
        error_.why = std::move(why);
        failed_ = true;
        return std::nullopt;
    }

    // The next line without its LF (and a CR before it); false at the end of the text.
    bool NextLine(std::string_view& line) {
        // pos_ can end up one past the size, when the last line has no LF, hence ">=". A final LF
        // starts no further line: "A\n" is one line.
        if (failed_ || pos_ >= text_.size())
            return false;
        const size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++lineNo_;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Measured after the CR is gone, so a line of exactly 1000 bytes passes with either kind
        // of line ending.
        if (line.size() > kMaxHelpLineBytes) {
            Fail(lineNo_, "a line longer than " + std::to_string(kMaxHelpLineBytes) + " bytes");
            return false;
        }
        return true;
    }

    bool Directive(std::string_view line) {
        // The two-byte prefixes come before the word is split off, because neither needs a blank
        // after it. Later, "@#" or "@@" text would be taken for an unknown directive.
        if (line.substr(0, 2) == kCommentDirective)
            return true;
        // Dropping one "@" leaves the text as meant: "@@panel x" becomes the body line "@panel x",
        // which is not looked at as a directive again.
        if (line.substr(0, 2) == "@@")
            return BodyLine(line.substr(1));
        if (line.empty() || line[0] != '@')
            return BodyLine(line);
        const size_t blank = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view word = line.substr(0, blank);
        const std::string_view rest = StripBlanks(line.substr(blank), kSpaceOrTab);
        // The whole word up to the first blank or tab is compared, so "@panels" is an unknown
        // directive and not a panel.
        if (word == kPanelDirective)
            return StartPanel(rest);
        if (word == kIndexDirective)
            return StartIndex(rest);
        Fail(lineNo_, "unknown directive \"" + std::string(word) +
                          "\" (a body line starting with \"@\" is written \"@@\")");
        return false;
    }

    bool Title(HelpPanel& panel, std::string_view title) {
        if (title.empty()) {
            Fail(lineNo_, "the panel has no title");
            return false;
        }
        // The limit counts bytes, not characters: a title of 101 two-byte letters is 202 bytes and
        // too long.
        if (title.size() > kMaxHelpTitleBytes) {
            Fail(lineNo_, "a title longer than " + std::to_string(kMaxHelpTitleBytes) + " bytes");
            return false;
        }
        panel.title = std::string(title);
        return true;
    }

    bool Add(HelpPanel panel) {
        // Drops the blank lines still pending from the previous panel before the new one becomes
        // the target of BodyLine.
        EndPanel();
        if (panels_.size() >= kMaxHelpPanels) {
            Fail(lineNo_, "more than " + std::to_string(kMaxHelpPanels) + " panels");
            return false;
        }
        // Comparing keys is enough to keep numbers, names and the index distinct, because
        // ValidName refuses all-digit names and "index". FindKey and Page rely on keys being
        // unique.
        for (const HelpPanel& p : panels_) {
            if (p.key == panel.key) {
                Fail(lineNo_, "panel " + std::string(panel.number ? "#" : "") + panel.key +
                                  " again (first at line " + std::to_string(p.line) + ")");
                return false;
            }
        }
        panel.line = lineNo_;
        panels_.push_back(std::move(panel));
        open_ = true;
        return true;
    }

    bool StartPanel(std::string_view rest) {
        const size_t blank = std::min(rest.find_first_of(" \t"), rest.size());
        const std::string_view written = rest.substr(0, blank);
        HelpPanel panel;
        // A word starting with "#" that is no valid number, such as "#0" or "#70000", is refused
        // by ValidName too and ends in the error below.
        if (const std::optional<uint32_t> n = PanelNumber(written)) {
            panel.number = *n;
            panel.key = std::to_string(*n);
        } else if (ValidName(written)) {
            panel.key = std::string(written);
        } else {
            Fail(lineNo_, written.empty() ? std::string("@panel without a number or name")
                                          : "\"" + std::string(written) +
                                                "\" is neither #1 to #65535 nor a name of 1 to "
                                                "7 characters");
            return false;
        }
        // The && makes Title finish writing into the panel before Add moves it away, and keeps a
        // panel without a proper title out of the list.
        return Title(panel, StripBlanks(rest.substr(blank), kSpaceOrTab)) && Add(std::move(panel));
    }

    bool StartIndex(std::string_view rest) {
        HelpPanel panel;
        panel.key = kHelpIndexKey;
        // Add would refuse a second index as well; checking here gives a message that speaks of
        // @index, and gives it before the title is judged.
        for (const HelpPanel& p : panels_) {
            if (p.key == kHelpIndexKey) {
                Fail(lineNo_, "a second @index (first at line " + std::to_string(p.line) + ")");
                return false;
            }
        }
        return Title(panel, rest) && Add(std::move(panel));
    }

    bool BodyLine(std::string_view line) {
        // Blank lines may stand between the first line and the first panel; other text there has
        // no panel to go to.
        if (!open_) {
            if (StripBlanks(line, kSpaceOrTab).empty())
                return true;
            Fail(lineNo_, "text before the first @panel");
            return false;
        }
        std::vector<HelpSpan>& body = panels_.back().body;
        if (StripBlanks(line, kSpaceOrTab).empty()) {
            // Blank lines are only counted until more text follows, so those at the end of a panel
            // never reach its body.
            ++pendingBreaks_;
            return true;
        }
        // The break goes in front of a line instead of after it, so a body neither starts nor ends
        // with one. "A", two blank lines and "B" give two pending breaks and thus "A\n\n\nB".
        if (!body.empty())
            Text(body, std::string(pendingBreaks_ + 1, '\n'));
        pendingBreaks_ = 0;
        size_t at = 0;
        while (at < line.size()) {
            const size_t open = line.find("[[", at);
            if (open == std::string_view::npos) {
                Text(body, line.substr(at));
                break;
            }
            Text(body, line.substr(at, open - at));
            // The search stays within the line, so a link cannot run over a line end.
            const size_t close = line.find("]]", open + 2);
            if (close == std::string_view::npos) {
                Fail(lineNo_, "a link \"[[\" without its \"]]\"");
                return false;
            }
            const std::string_view inner = line.substr(open + 2, close - open - 2);
            // Only the first bar separates: "[[#1|a|b]]" has the text "a|b". Without a bar the
            // position is npos and the whole inside is the key.
            const size_t bar = inner.find('|');
            const std::string_view written = StripBlanks(inner.substr(0, bar), kSpaceOrTab);
            const std::optional<std::string> key = KeyOf(written, true);
            if (!key) {
                Fail(lineNo_, "the link [[" + std::string(inner) + "]] names no panel key");
                return false;
            }
            HelpSpan link;
            link.link = *key;
            // A blank text, as in "[[#1|]]", stays empty and is treated by Page like a link
            // without a text.
            if (bar != std::string_view::npos)
                link.text = std::string(StripBlanks(inner.substr(bar + 1), kSpaceOrTab));
            body.push_back(std::move(link));
            // The line number is kept because a missing target is noticed only after the whole
            // text has been read.
            links_.push_back({lineNo_, *key});
            at = close + 2;
        }
        return true;
    }

    static void Text(std::vector<HelpSpan>& body, std::string_view text) {
        if (text.empty())
            return;
        // An empty link marks plain text, so neighbouring pieces grow into one span while link
        // spans are never extended.
        if (!body.empty() && body.back().link.empty())
            body.back().text += text;
        else
            body.push_back(HelpSpan{std::string(text), {}});
    }

    // Blank lines at a panel's end belong to no panel.
    void EndPanel() { pendingBreaks_ = 0; }

    bool CheckLinks() {
        for (const auto& [line, key] : links_) {
            // clang 14 cannot capture a structured binding: the lambda takes a reference.
            const std::string& wanted = key;
            // Goes through the links in file order, so the first bad link is the one reported.
            // Each is compared with the panel keys, both already normalised.
            const bool found = std::any_of(panels_.begin(), panels_.end(),
                                           [&](const HelpPanel& p) { return p.key == wanted; });
            // The index always exists: without a panel of its own it is a list of all panels.
            if (!found && key != kHelpIndexKey) {
                Fail(line, "a link to panel " + key + ", which the file does not have");
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    HelpFileError& error_;
    size_t pos_ = 0;
    // Counts from 1 once the first line is read; 0 in an error means the file as a whole.
    int lineNo_ = 0;
    bool failed_ = false;
    bool open_ = false;
    size_t pendingBreaks_ = 0;
    std::vector<HelpPanel> panels_;
    std::vector<std::pair<int, std::string>> links_;
};

}  // namespace

std::string HelpFileError::Text(std::string_view fileName) const {
    std::string s(fileName);
    if (line > 0)
        s += ": line " + std::to_string(line);
    return s + ": " + why;
}

std::optional<HelpFile> HelpFile::Parse(std::string_view text, HelpFileError& error) {
    std::optional<std::vector<HelpPanel>> panels = Parser(text, error).Run();
    if (!panels)
        return std::nullopt;
    HelpFile file;
    // The panels own their strings, so the caller may release the text after Parse returns.
    file.panels_ = std::move(*panels);
    return file;
}

std::optional<HelpFile> HelpFile::Load(const std::string& path, HelpFileError& error) {
    ReadFailure failure = ReadFailure::None;
    // The limit is one byte above what Parse accepts, so that a text just over the maximum can
    // reach its size check and be refused there.
    const std::optional<Bytes> bytes = ReadFilePrefix(path, kMaxHelpFileBytes + 1, &failure);
    if (!bytes) {
        // The open's own reason where it failed (a file without read permission).
        const int reason = errno;
        // The last member marks the file as unreadable. Parse leaves that flag as it finds it, so
        // callers should pass a fresh HelpFileError.
        error = HelpFileError{0,
                              failure == ReadFailure::CannotOpen && reason != 0
                                  ? std::string(std::strerror(reason))
                                  : ReadFailureText(failure, kMaxHelpFileBytes + 1),
                              true};
        return std::nullopt;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                 error);
}

const HelpPanel* HelpFile::FindNumber(uint32_t number) const {
    for (const HelpPanel& p : panels_)
        if (p.number != 0 && p.number == number)
            return &p;
    return nullptr;
}

const HelpPanel* HelpFile::FindName(std::string_view name) const {
    // The cut at the NUL comes first so that blanks in front of it are trimmed too: "ABC", a
    // blank, a NUL and leftovers give "ABC".
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty())
        return nullptr;
    for (const HelpPanel& p : panels_)
        if (NameKey(p) && p.key == name)
            return &p;
    return nullptr;
}

const HelpPanel* HelpFile::Index() const {
    for (const HelpPanel& p : panels_)
        if (p.key == kHelpIndexKey)
            return &p;
    return nullptr;
}

const HelpPanel* HelpFile::FindKey(std::string_view key) const {
    // Takes a key as KeyOf makes it: "722", not "#722".
    for (const HelpPanel& p : panels_)
        if (p.key == key)
            return &p;
    return nullptr;
}

HelpPage HelpFile::Page(const HelpPanel& panel) const {
    HelpPage page{panel.key, panel.title, panel.body};
    // Only the page's own copy is filled in, never the panel, so a later SetIndexTitle shows on
    // the next page made.
    for (HelpSpan& span : page.body) {
        if (span.link.empty() || !span.text.empty())
            continue;
        const HelpPanel* target = FindKey(span.link);
        // CheckLinks lets one kind of link through without a target: the one to the index of a
        // file that has no index panel.
        span.text = target ? target->title : indexTitle_;
    }
    return page;
}

HelpPage HelpFile::IndexPage() const {
    if (const HelpPanel* index = Index())
        return Page(*index);
    HelpPage page{kHelpIndexKey, indexTitle_, {}};
    for (const HelpPanel& p : panels_) {
        // The break goes between entries, so two panels give a link, a line break and a link.
        if (!page.body.empty())
            page.body.push_back(HelpSpan{"\n", {}});
        page.body.push_back(HelpSpan{p.title, p.key});
    }
    return page;
}

}  // namespace zemo
