#pragma once
// `zemo reprice [-C DIR] [-o DIR] [-p K [-d HW,SW]] FILE.CFF...`: every saved configuration
// loaded as Get Configuration loads it, against the catalogue and price lists of DIR read once,
// and a report of what changed: unit prices (old -> new, and the total), parts the catalogue
// no longer has or no longer allows for the base system, rules now broken. With -o the
// re-priced files are saved, under their own names, in another folder.

#include <ostream>

namespace zemo {

// argv[1] is "reprice". `stderrIsTerminal` shows a progress bar on `err`. Returns 0 nothing
// changed in any file, 1 something changed, 2 a usage error or an error for some file (the
// others are still done).
int RunRepriceCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                      bool stderrIsTerminal);

}  // namespace zemo
