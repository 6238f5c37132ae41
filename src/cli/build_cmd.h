#pragma once
// `zemo build [-C DIR] [-p K [-d HW,SW]] [--system PN] LIST -o FILE.CFF`: a configuration made
// from a list of parts and saved; every part refused is reported with its explanation.
// `zemo fit [-C DIR] [-p K [-d HW,SW]] [--json] LIST`: the list built on every base system of
// the catalogue; those that take every part first, cheapest total first, with the free slots
// and bays left, then the others with the first refusal's explanation.

#include <ostream>

namespace zemo {

// argv[1] is "build". 0 every part added, 1 some part refused (the others added, the file
// saved), 2 a usage or data error.
int RunBuildCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// argv[1] is "fit". 0 some system takes the whole list, 1 none does, 2 a usage or data error.
int RunFitCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace zemo
