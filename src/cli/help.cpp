/*
 * Looks up help texts in reference pages built into the program and prints them. HelpSummary goes
 * through the pages for a topic's marker and returns the fenced block under it, and HelpUsage cuts
 * that block to its first paragraph for use after an error message. RunHelpCommand turns the word
 * typed into a summary topic and passes the text to PrintHelpText, which makes a failed write an
 * exit status.
 */
#include "cli/help.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/editdistance.h"

namespace zemo {

// Generated from the pages of docs/ (cmake/EmbedFiles.cmake).
std::string_view EmbeddedDoc(std::string_view name);

namespace {

constexpr std::array<std::string_view, 4> kPages = {"scripts.md", "catalogue.md", "pricing.md",
                                                    "part-lists.md"};

// The fenced block that follows the marker of TOPIC in PAGE; empty when the page has none.
std::string_view SummaryIn(std::string_view page, std::string_view topic) {
    // The marker runs to the end of its line, so "catalogue" cannot match the marker of "catalogue
    // compile".
    const std::string marker = "<!-- help: " + std::string(topic) + " -->\n";
    const size_t at = page.find(marker);
    if (at == std::string_view::npos)
        return {};
    constexpr std::string_view kOpen = "```text\n";
    const size_t open = page.find(kOpen, at + marker.size());
    // The fence must start right after the marker line. A fence found further down belongs to
    // other text, and npos fails the same test.
    if (open != at + marker.size())
        return {};
    const size_t from = open + kOpen.size();
    const size_t close = page.find("\n```", from);
    if (close == std::string_view::npos)
        return {};
    // The + 1 keeps the last line's newline: for a block holding "ab", close is from + 2 and the
    // view is the three characters "ab\n".
    return page.substr(from, close + 1 - from);
}

}  // namespace

std::string_view HelpSummary(std::string_view topic) {
    for (std::string_view name : kPages)
        if (std::string_view s = SummaryIn(EmbeddedDoc(name), topic); !s.empty())
            return s;
    return {};
}

std::string_view HelpUsage(std::string_view topic) {
    const std::string_view help = HelpSummary(topic);
    const size_t blank = help.find("\n\n");
    // Keeps one of the two newlines: "a\n\nb" gives "a\n". A summary of a single paragraph is
    // returned whole.
    return blank == std::string_view::npos ? help : help.substr(0, blank + 1);
}

int PrintHelpText(std::string_view text, std::ostream& out, std::ostream& err, int failed) {
    // Cleared first, so that a value left by an earlier call is not reported as the reason of this
    // failure.
    errno = 0;
    out << text;
    out.flush();
    if (out)
        return 0;
    const int reason = errno;
    err << "zemo: standard output cannot be written";
    if (reason != 0)
        err << " (" << std::strerror(reason) << ")";
    err << "\n";
    return failed;
}

bool IsHelpOption(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

int RunHelpCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // The topics and the summaries they show.
    static constexpr std::pair<std::string_view, std::string_view> kTopics[] = {
        {"run", "run"},         {"catalogue", "catalogue"}, {"prices", "prices check"},
        {"reprice", "reprice"}, {"export", "export"},       {"build", "build"},
        {"fit", "fit"},         {"scripts", "scripts"},     {"formulas", "formulas"},
    };
    if (argc > 3) {
        err << "zemo: help takes at most one topic\n" << HelpUsage("help");
        return 2;
    }
    if (argc < 3 || IsHelpOption(argv[2]))
        return PrintHelpText(HelpSummary("help"), out, err);
    const std::string_view topic = argv[2];
    std::vector<std::string> names;
    // A topic may show a summary of another name: "prices" shows "prices check". The names are
    // complete only when no topic matched, which is when the suggestion needs them.
    for (const auto& [name, summary] : kTopics) {
        if (name == topic)
            return PrintHelpText(HelpSummary(summary), out, err);
        names.emplace_back(name);
    }
    err << "zemo: help: no topic '" << topic << "'" << DidYouMean(NearestWords(topic, names))
        << "\n"
        << HelpUsage("help");
    return 2;
}

}  // namespace zemo
