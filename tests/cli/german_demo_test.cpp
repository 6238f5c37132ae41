// The German demo (data/demo-de: the English demo's catalogue source with the German language
// file laid over it, a German profile and help file): every text the menu, the buttons, the
// dialogs and the information area show through `zemo run`'s views is German.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "resources/dialogs.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

std::string RunOn(const std::string& data, const std::string& script, const std::string& work) {
    RunOptions options;
    options.dataDirectory = data;
    options.settingsDirectory = work;
    options.scriptPath = "-";
    options.explain = true;
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(options, in, out, err), 0) << err.str() << out.str();
    return out.str();
}

// `text ID` for every control of dialog `id`, then the dialog closed.
std::string ControlViews(int id) {
    std::string lines;
    for (const DialogSection& s : FindDialogTemplate(id)->sections)
        for (const ControlTemplate& c : s.controls)
            if (c.id != kNoControl && c.kind != ControlKind::ListBox &&
                c.kind != ControlKind::ScrollBar)
                lines += "text " + std::to_string(c.id) + "\n";
    return lines;
}

// What a user sees of the program's own words: the menu, the buttons, the information area,
// each dialog's caption and controls, the refusal hint's window and a trace's caption.
std::string Views() {
    std::string s = "menu\nbuttons\ninfo\n";
    s += "command 300\n" + ControlViews(259) + "pick D325SX\nenter\n";
    s += ControlViews(430) + "take HD210\n" + ControlViews(408) + "no\ninfo\n";
    s += "command 276\n" + ControlViews(278) + "cancel\n";
    s += "command 706\n" + ControlViews(706) + "cancel\n";
    s += "command 226\n" + ControlViews(268) + "cancel\n";
    s += "command 431\n" + ControlViews(676) + "ok\n";
    s += "command 421\n" + ControlViews(270) + "cancel\n";
    s += "command 221\n";
    return s;
}

// Refusals explained (a maximum count, a slot and a bay that no free one fits, the base
// system's group kept), the Why window, and traces of a priced line, a text line, the total, a
// part and a line that are not there, and the trace window.
std::string WhyAndTrace() {
    return "command 300\npick D320SX\nenter\nno\ntake HD120\nyes\nbutton 1\nbutton 3\n"
           "pick LNGUS\nenter\ntake KB101US\nbutton 2\npick MON17\nenter\ntake VGA1MB\n"
           "button 4\npick MODEM24\nenter\npick NET16\nenter\nenter\nenter\nbutton 4\n"
           "pick SCSI16\nenter\nbutton 4\npick TAPE250\nenter\nno\npick CDROM\nenter\n"
           "command 950\n"
           "trace 1\ntrace 3\ntrace total\ntrace NOPE\ntrace 99\n"
           "mark 0\ndelete-mark\ncommand 950\ncommand 951\nmark 0\ncommand 951\n";
}

TEST(GermanDemo, ShowsNoWordOfTheEnglishDemo) {
    const std::string de = std::string(ZEMO_BINARY_DIR) + "/data/demo-de";
    const std::string en = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    ASSERT_TRUE(std::filesystem::exists(de + "/zemow.cfg"));
    TempDir work("zemo-german");
    ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    const std::string german = RunOn(de, Views() + WhyAndTrace(), work.path());
    const std::string english = RunOn(en, Views() + WhyAndTrace(), work.path());
    // Words of the English demo's texts (and the program's own) that German does not use.
    const char* const kEnglish[] = {
        "File",     "Edit",     "View",    "Options", "Help",     "Cancel", "Enter",  "Yes",
        "No",       "Save",     "Get",     "Clear",   "Undo",     "Copy",   "Print",  "Cancel",
        "Why",      "Trace",    "Refused", "Price",   "Prices",   "Total",  "Number", "Systems",
        "Customer", "Printer",  "Base",    "Select",  "Discount", "Keys",   "About",  "Append",
        "Monitors", "Keyboard", "Bays",    "Slots",   "Services", "Please", "list",   "date",
    };
    // The explanations' and the traces' lines, and the About box's own.
    const char* const kExplaining[] = {
        "refused",    "rule",     "involved",  "needs",  "slot",     "bay",    "free",    "taken",
        "full",       "size",     "attribute", "widths", "heights",  "line",   "lines",   "entry",
        "of",         "may",      "carry",     "with",   "this",     "choice", "most",    "every",
        "unit",       "price",    "field",     "tax",    "discount", "none",   "formula", "step",
        "shown",      "quantity", "system",    "sum",    "total",    "no",     "has",     "group",
        "goes",       "only",     "when",      "it",     "is",       "last",   "the",     "your",
        "developers", "supplier",
    };
    std::vector<const char*> words(std::begin(kEnglish), std::end(kEnglish));
    words.insert(words.end(), std::begin(kExplaining), std::end(kExplaining));
    for (const char* word : words) {
        const std::regex whole(std::string("\\b") + word + "\\b");
        EXPECT_TRUE(std::regex_search(english, whole))
            << word << " is not a word of the English demo";
        std::smatch m;
        if (std::regex_search(german, m, whole)) {
            const size_t at = static_cast<size_t>(m.position(0));
            const size_t from = german.rfind('\n', at);
            ADD_FAILURE() << "\"" << word
                          << "\" in: " << german.substr(from + 1, german.find('\n', at) - from - 1);
        }
    }
    EXPECT_NE(german.find("Warum abgelehnt"), std::string::npos) << german;
    EXPECT_NE(german.find("Grundsysteme"), std::string::npos) << german;
    for (const char* shown : {"why: Regel: höchstens 2 Zeilen", "trace: Stückpreis: ",
                              "window: Preisherleitung: Zeile 1: D320SX", "text: Schächte: "})
        EXPECT_NE(german.find(shown), std::string::npos) << shown << "\n" << german;
}

// What `zemo run` of the script "info" says on its standard error on a copy of `data` that
// `damage` has changed, and its exit status.
std::pair<int, std::string> RunOnDamagedCopy(
    const std::string& data, const std::string& work,
    const std::function<void(const std::filesystem::path&)>& damage) {
    const std::filesystem::path copy = std::filesystem::path(work) / "data";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
    damage(copy);
    RunOptions options;
    options.dataDirectory = copy.string();
    options.settingsDirectory = work;
    options.scriptPath = "-";
    std::istringstream in("info\n");
    std::ostringstream out, err;
    const int status = RunScript(options, in, out, err);
    return {status, err.str()};
}

// What `zemo run` says when start-up fails on a copy of `data` that `damage` has changed: the
// reason it prints.
std::string StartupFailure(const std::string& data, const std::string& work,
                           const std::function<void(const std::filesystem::path&)>& damage) {
    const auto [status, err] = RunOnDamagedCopy(data, work, damage);
    EXPECT_NE(status, 0) << err;
    return err;
}

// The profile with its first match of `pattern` replaced.
void EditProfile(const std::filesystem::path& dir, const std::string& pattern,
                 const std::string& with) {
    std::ifstream in(dir / "pricing.pro", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex(pattern), with,
                              std::regex_constants::format_first_only);
    std::ofstream(dir / "pricing.pro", std::ios::binary) << text;
}

// The reason a failed start gives (below the start-up box, and on the terminal) is German too.
TEST(GermanDemo, SaysInGermanWhyStartUpFailed) {
    const std::string de = std::string(ZEMO_BINARY_DIR) + "/data/demo-de";
    const std::string en = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    ASSERT_TRUE(std::filesystem::exists(de + "/zemow.cfg"));
    TempDir work("zemo-startup");
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        std::vector<const char*> english;  // words of the English reason
        const char* german;                // a part of the German one
    } cases[] = {
        {"a price list missing",
         [](const std::filesystem::path& d) { std::filesystem::remove(d / "PRICES.DAT"); },
         {"named", "line", "not", "names", "matched", "letter", "case"},
         "Zeile"},
        {"a keyword misspelt",
         [](const std::filesystem::path& d) { EditProfile(d, "  Heading    =", "  Headng    ="); },
         {"not", "keyword", "did", "you", "mean"},
         "ist kein Stichwort (gemeint: Heading?)"},
        {"a formula refused",
         [](const std::filesystem::path& d) {
             EditProfile(d, "Formula    = [^\r\n]*", "Formula    = P * / 2");
         },
         {"operator", "where", "term", "should", "stand", "number", "takes"},
         "Rechenzeichen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string german = StartupFailure(de, work.path(), c.damage);
        const std::string english = StartupFailure(en, work.path(), c.damage);
        for (const char* word : c.english) {
            const std::regex whole(std::string("\\b") + word + "\\b");
            EXPECT_TRUE(std::regex_search(english, whole)) << word << " in: " << english;
            EXPECT_FALSE(std::regex_search(german, whole)) << word << " in: " << german;
        }
        EXPECT_NE(german.find(c.german), std::string::npos) << german;
    }
}

// The notice start-up gives of a price list line that reads as another price than written is
// German too (on the terminal here, in a box in the desktop).
TEST(GermanDemo, WarnsInGermanOfAMisreadPrice) {
    const std::string de = std::string(ZEMO_BINARY_DIR) + "/data/demo-de";
    const std::string en = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    TempDir work("zemo-notice");
    // A decimal comma: "1495,50" reads as 149,550.00.
    const auto misread = [&work](const std::string& data) {
        const auto [status, err] =
            RunOnDamagedCopy(data, work.path(), [](const std::filesystem::path& copy) {
                std::ifstream in(copy / "PRICES.DAT", std::ios::binary);
                std::string text((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
                in.close();
                const std::string line = "D320SX     1,495.00";
                const size_t at = text.find(line);
                EXPECT_NE(at, std::string::npos);
                text.replace(at, line.size(), "D320SX      1495,50");
                std::ofstream(copy / "PRICES.DAT", std::ios::binary) << text;
            });
        EXPECT_EQ(status, 0) << err;
        return err;
    };
    const std::string english = misread(en);
    const std::string german = misread(de);
    for (const char* word : {"line", "reads", "another", "price", "written", "first", "column",
                             "field", "holds", "comma", "thousands", "lists"}) {
        const std::regex whole(std::string("\\b") + word + "\\b");
        EXPECT_TRUE(std::regex_search(english, whole)) << word << " in: " << english;
        EXPECT_FALSE(std::regex_search(german, whole)) << word << " in: " << german;
    }
    EXPECT_NE(german.find("PRICES.DAT: 1 Zeile ergibt einen anderen Preis als geschrieben"),
              std::string::npos)
        << german;
    EXPECT_NE(german.find("das Feld Preis enthält „1495,50“"), std::string::npos) << german;
}

}  // namespace
}  // namespace zemo
