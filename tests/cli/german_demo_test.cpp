// The German demo (data/demo-de: the English demo's catalogue source with the German language
// file laid over it, a German profile and help file): every text the menu, the buttons, the
// dialogs and the information area show through `zemo run`'s views is German.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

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

TEST(GermanDemo, ShowsNoWordOfTheEnglishDemo) {
    const std::string de = std::string(ZEMO_BINARY_DIR) + "/data/demo-de";
    const std::string en = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    ASSERT_TRUE(std::filesystem::exists(de + "/zemow.cfg"));
    TempDir work("zemo-german");
    ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    const std::string german = RunOn(de, Views(), work.path());
    const std::string english = RunOn(en, Views(), work.path());
    // Words of the English demo's texts (and the program's own) that German does not use.
    const char* const kEnglish[] = {
        "File",     "Edit",     "View",    "Options", "Help",     "Cancel", "Enter",  "Yes",
        "No",       "Save",     "Get",     "Clear",   "Undo",     "Copy",   "Print",  "Cancel",
        "Why",      "Trace",    "Refused", "Price",   "Prices",   "Total",  "Number", "Systems",
        "Customer", "Printer",  "Base",    "Select",  "Discount", "Keys",   "About",  "Append",
        "Monitors", "Keyboard", "Bays",    "Slots",   "Services", "Please", "list",   "date",
    };
    for (const char* word : kEnglish) {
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
}

}  // namespace
}  // namespace zemo
