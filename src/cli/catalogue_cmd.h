#pragma once
// `zemo catalogue compile | dump | check | init`: the catalogue publisher's tools on the command
// line.

#include <istream>
#include <ostream>

namespace zemo {

// argv[1] is "catalogue", argv[2] the tool. Returns the exit status: compile and dump 0 done,
// 2 usage error or a fault (reported on err as "FILE:LINE: why"); check 0 clean, 1 warnings
// only, 2 errors or a file that cannot be read.
// "-" as an input file is standard input (`in`), as -o FILE standard output (`out`).
int RunCatalogueCommand(int argc, char** argv, std::istream& in, std::ostream& out,
                        std::ostream& err);
// The same with the process's standard input.
int RunCatalogueCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace zemo
