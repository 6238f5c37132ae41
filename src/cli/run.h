#pragma once
// `zemo run`: start-up as the desktop program's, then the script's commands one by one.

#include <iosfwd>
#include <string>

namespace zemo {

struct RunOptions {
    std::string dataDirectory;      // -C, default the current directory
    std::string settingsDirectory;  // -s
    bool altOutput = false;         // -a
    std::string scriptPath;         // a file, or "-" for standard input
};

// Exit status: 0 script ran to its end, 1 start-up failed, 2 usage or script error, 3 script
// and program out of step.
int RunScript(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace zemo
