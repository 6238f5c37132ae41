#pragma once
// The summaries that `zemo ... --help` prints. They are the blocks marked "<!-- help: TOPIC -->"
// in the reference pages of docs/, embedded at build time, so the two never disagree.

#include <iosfwd>
#include <string_view>

namespace zemo {

// The summary of TOPIC ("run", "catalogue", "catalogue compile", ...); empty when there is none.
std::string_view HelpSummary(std::string_view topic);

// The usage lines of TOPIC's summary: its first paragraph.
std::string_view HelpUsage(std::string_view topic);

// Writes a help or version text to `out` and flushes it: 0, or `failed` after saying on `err`
// why standard output cannot be written (a full disk, a closed pipe), so that a help that did
// not arrive never ends as a success.
int PrintHelpText(std::string_view text, std::ostream& out, std::ostream& err, int failed = 2);

// True when ARG asks for help (-h, --help).
bool IsHelpOption(std::string_view arg);

// `zemo help [TOPIC]`: the topic's summary (run, catalogue, prices, reprice, scripts,
// formulas), the same text as the --help of its command; without TOPIC the list of topics.
// 0, or 2 for a topic that does not exist (with the nearest on `err`).
int RunHelpCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace zemo
