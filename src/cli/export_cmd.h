#pragma once
// `zemo export [-C DIR] [-p K [-d HW,SW]] (--csv|--json) [-o DIR] FILE.CFF...`: every saved
// configuration loaded as Get Configuration loads it, against the catalogue and price lists
// of DIR read once, and written as a CSV or JSON quotation named after it (NAME.CFF ->
// NAME.csv), beside it or in the folder -o names.

#include <ostream>

namespace zemo {

// argv[1] is "export". Returns 0 every file written, 2 a usage error or an error for some file
// (the others are still done).
int RunExportCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace zemo
