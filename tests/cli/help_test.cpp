// The help summaries of `zemo`: one for every tool, and for `zemo run` the same script words
// as the reference page and the runner.

#include "cli/help.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/run.h"

namespace zemo {
namespace {

// The check on `frobnicate` pins the other half of the contract: a topic without a summary yields
// an empty text, not an error message or a default.
TEST(HelpSummary, EveryToolHasOne) {
    for (const char* topic : {"run", "catalogue", "catalogue compile", "catalogue dump",
                              "catalogue check", "reprice"}) {
        const std::string summary(HelpSummary(topic));
        // `rfind` with position 0 can match at the start alone, so this is a prefix test: for
        // "catalogue dump" the text must begin "usage: zemo catalogue dump".
        EXPECT_EQ(summary.rfind("usage: zemo " + std::string(topic), 0), 0u) << topic;
        EXPECT_EQ(summary.back(), '\n') << topic;
        // The text goes to a terminal, so no Markdown code fence may be left in it.
        EXPECT_EQ(summary.find("```"), std::string::npos) << topic;
    }
    EXPECT_TRUE(HelpSummary("frobnicate").empty());
}

// The words of the summary's "Main window:", "Looking:" and "Dialogs:" lines.
std::set<std::string> SummaryWords() {
    std::set<std::string> words;
    std::istringstream in{std::string(HelpSummary("run"))};
    std::string line;
    bool inList = false;
    // A heading line opens a list, indented lines continue it, and an empty or unindented line of
    // another kind closes it.
    while (std::getline(in, line)) {
        if (line.rfind("Main window:", 0) == 0 || line.rfind("Looking:", 0) == 0 ||
            line.rfind("Dialogs:", 0) == 0)
            inList = true;
        else if (line.empty() || line[0] != ' ')
            inList = false;
        if (!inList)
            continue;
        // A heading line loses its text up to the colon. A continuation line starts with a blank
        // and is kept whole, so a colon in it does no harm.
        if (const size_t colon = line.find(':'); colon != std::string::npos && line[0] != ' ')
            line = line.substr(colon + 1);
        std::istringstream items(line);
        std::string item;
        // Items are separated by bars and may carry arguments: an item "word ARG" counts as
        // "word". A bar at the end of a line can leave a blank item, which is dropped.
        while (std::getline(items, item, '|')) {
            std::istringstream first(item);
            std::string word;
            first >> word;
            if (!word.empty())
                words.insert(word);
        }
    }
    return words;
}

// The first word of every script line that the reference's tables describe.
std::set<std::string> ReferenceWords() {
    std::ifstream page(std::string(ZEMO_SOURCE_DIR) + "/docs/scripts.md");
    std::set<std::string> words;
    std::string line, section;
    // A row counts when its first cell opens with a backquoted lower-case word, which leaves out
    // the header and separator rows of a table.
    const std::regex row(R"(^\| `([a-z-]+)[^`]*`(, `([a-z-]+)[^`]*`)*)");
    const std::regex word(R"(`([a-z-]+)[^`]*`)");
    while (std::getline(page, line)) {
        // Headings of both levels replace the section, so a table under a later heading is not
        // read as part of a script section.
        if (line.rfind("### ", 0) == 0 || line.rfind("## ", 0) == 0)
            section = line;
        const bool scriptTable = section == "### Main window commands" ||
                                 section == "### Looking at the program" ||
                                 section == "### Answering a dialog";
        if (!scriptTable || !std::regex_search(line, row))
            continue;
        // The search is held to the first cell, because later cells may quote words that are not
        // commands.
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (std::sregex_iterator it(cell.begin(), cell.end(), word), end; it != end; ++it)
            words.insert((*it)[1]);
    }
    return words;
}

TEST(HelpSummary, RunListsTheWordsOfTheReference) {
    const std::set<std::string> summary = SummaryWords();
    // Without this floor, two empty sets would compare equal if the headings changed in both
    // places.
    ASSERT_GT(summary.size(), 20u);
    EXPECT_EQ(summary, ReferenceWords());
}

// Each word runs as a script of its own, without arguments. The exit status is ignored, since a
// word may well fail for want of an argument; what counts is that the runner knows it.
TEST(HelpSummary, RunListsNoWordTheRunnerLacks) {
    for (const std::string& word : SummaryWords()) {
        RunOptions options;
        options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        options.scriptPath = "-";
        std::istringstream in(word + "\n");
        std::ostringstream out, err;
        RunScript(options, in, out, err);
        EXPECT_EQ(err.str().find("unknown command"), std::string::npos) << word << err.str();
    }
}

// `zemo help TOPIC` prints the very text of the topic's --help; an unknown topic is a usage
// error that names the nearest.
TEST(HelpCommand, TopicsAreTheSummariesOfTheirCommands) {
    auto help = [](std::vector<std::string> args, std::string* err = nullptr) {
        // The strings are all in place before their addresses are taken; a later insertion could
        // move them and leave `argv` dangling.
        args.insert(args.begin(), {"zemo", "help"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, errors;
        const int rc = RunHelpCommand(static_cast<int>(argv.size()), argv.data(), out, errors);
        if (err)
            *err = errors.str();
        return std::pair{rc, out.str()};
    };
    // Topic on the left, name of its summary on the right. They differ for "prices", which shows
    // the summary of "prices check".
    const std::pair<const char*, const char*> topics[] = {
        {"run", "run"},         {"catalogue", "catalogue"}, {"prices", "prices check"},
        {"reprice", "reprice"}, {"scripts", "scripts"},     {"formulas", "formulas"},
    };
    const auto [listRc, list] = help({});
    EXPECT_EQ(listRc, 0);
    for (const auto& [topic, summary] : topics) {
        const auto [rc, text] = help({topic});
        EXPECT_EQ(rc, 0) << topic;
        EXPECT_FALSE(text.empty()) << topic;
        EXPECT_EQ(text, HelpSummary(summary)) << topic;
        // The blanks on both sides make this a whole entry of the list, so "run" is not found
        // inside a longer word.
        EXPECT_NE(list.find("  " + std::string(topic) + " "), std::string::npos) << topic;
    }
    std::string err;
    EXPECT_EQ(help({"formula"}, &err).first, 2);
    EXPECT_EQ(err.rfind("zemo: help: no topic 'formula' (did you mean formulas?)\n", 0), 0u) << err;
    // Two topics are a usage error even though both exist.
    EXPECT_EQ(help({"run", "catalogue"}, &err).first, 2);
}

}  // namespace
}  // namespace zemo
