#pragma once
// `zemo run`: start-up as the desktop program's, then the script's commands one by one.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/paper.h"

namespace zemo {

// The largest script read: far more lines than any run needs, and standard input that never
// ends (a device) is refused instead of being read until memory runs out.
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;

struct RunOptions {
    std::string dataDirectory;       // -C, default the current directory
    std::string settingsDirectory;   // -s
    bool altOutput = false;          // -a
    bool explain = false;            // --explain: "why: ..." lines after each refusal
    bool strict = false;             // --strict: an error box or a refusal ends the run
    std::optional<PaperSize> paper;  // --paper: the paper printed on (default: the machine's)
    std::string scriptPath;          // a file, or "-" for standard input
    // Tests and fuzzing: the windows draw every paint, as on a screen. What a run prints comes from
    // the program's state, never from a paint, so it is the same either way; a run without it skips
    // the drawing nobody sees.
    bool drawWindows = false;
};

// The exit status of a run whose standard output cannot be written (a full disk, a closed
// pipe), and of a program that cannot go on (no memory left).
inline constexpr int kOutputFailed = 4;
// The exit status of a strict run stopped by an error box or a refusal.
inline constexpr int kStrictStop = 5;

// Exit status: 0 script ran to its end, 1 start-up failed, 2 usage or script error, 3 script
// and program out of step, 4 (kOutputFailed) standard output could not be written, 5
// (kStrictStop) a strict run met an error box or a refusal.
int RunScript(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

// Reports on `err` that standard output cannot be written (with errno's reason, and the script
// line where the run stopped when `line` > 0) and returns kOutputFailed.
int OutputFailed(std::ostream& err, int line);

}  // namespace zemo
