// zemo: the command-line twin of the desktop program. Scripted runs and the catalogue tools.

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "cli/build_cmd.h"
#include "cli/catalogue_cmd.h"
#include "cli/export_cmd.h"
#include "cli/help.h"
#include "cli/prices_cmd.h"
#include "cli/reprice_cmd.h"
#include "cli/run.h"
#include "common/editdistance.h"
#include "common/filewriter.h"
#include "platform/paper.h"

namespace {

// Follows the message of a usage error in `run` and of an unknown command, and stands alone when
// no command is given. It is written out here, apart from the summaries HelpSummary finds, so a
// changed option has to be changed in both.
constexpr char kUsage[] =
    "usage: zemo run [-C DIR] [-s DIR] [-a] [--explain] [--strict] [--paper a4|letter] [--] "
    "SCRIPT   SCRIPT is a file, or - for standard input\n"
    "       zemo catalogue compile SOURCE -o zemow.cfg\n"
    "       zemo catalogue dump zemow.cfg [-o SOURCE]\n"
    "       zemo catalogue check zemow.cfg\n"
    "       zemo catalogue init DIR\n"
    "       zemo prices check [-C DIR]\n"
    "       zemo reprice [-C DIR] [-o DIR] [-p K [-d HW,SW]] FILE.CFF...\n"
    "       zemo export [-C DIR] [-p K [-d HW,SW]] (--csv|--json) [-o DIR] FILE.CFF...\n"
    "       zemo build [-C DIR] [-p K [-d HW,SW]] [--system PN] LIST -o FILE.CFF\n"
    "       zemo fit [-C DIR] [-p K [-d HW,SW]] [--json] LIST\n"
    "       zemo help [run | catalogue | prices | reprice | export | build | fit | scripts |\n"
    "                  formulas]\n"
    "       zemo run --help | zemo catalogue [TOOL] --help\n"
    "       zemo --help | --version\n";

// Printed straight after kUsage, which ends its last line; the newline at the start therefore
// gives a blank line between the two.
constexpr char kHelp[] =
    "\n"
    "zemo runs the configurator of ZEMO for Windows without windows: it loads the same data files\n"
    "(zemow.cfg, pricing.pro and its price lists, ZEMOW.PRM) and answers the dialogs from a\n"
    "script. The catalogue commands compile a catalogue source into zemow.cfg, dump a zemow.cfg\n"
    "as source, and check one for faults. reprice loads saved configurations against the current\n"
    "catalogue and price lists and reports what changed. export writes saved configurations as\n"
    "CSV or JSON quotations. build makes a configuration from a list of part numbers, and fit\n"
    "tells which base systems take every part of such a list, cheapest first.\n"
    "\n"
    "  -C DIR   the data directory (default: the current directory)\n"
    "  -s DIR   the directory of the settings file (default: the data directory)\n"
    "  -a       also write the second export format when saving\n"
    "  --explain  after the event that shows a refusal, print why as \"why: ...\" lines\n"
    "  --strict   end the run at the first error box or refusal message (exit status 5)\n"
    "  --paper a4|letter  the paper printed on (default: the queue's, or the machine's)\n"
    "\n"
    "Exit status of run: 0 the script ran to its end, 1 start-up failed, 2 usage or script\n"
    "error, 3 script and program out of step, 4 standard output could not be written or the\n"
    "program could not go on (out of memory), 5 --strict and an error box or a refusal.\n";

// Reads the arguments after "run" into RunOptions and starts the script only when all of them are
// accepted. The first faulty argument ends the loop with status 2, and a help option met before
// one prints the summary instead. Options and the script may come in either order.
int Run(int argc, char** argv) {
    zemo::RunOptions options;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" is too short to be an option, so it becomes the script path that stands for
        // standard input. After "--" nothing is an option any more, so a script named "-a" can be
        // given as `zemo run -- -a`.
        const bool option = !optionsEnded && a.size() > 1 && a[0] == '-';
        if (option && a == "--") {
            optionsEnded = true;
        } else if (option && zemo::IsHelpOption(a)) {
            // For `run` the default failure status 2 would read as a usage or script error, hence
            // kOutputFailed.
            return zemo::PrintHelpText(zemo::HelpSummary("run"), std::cout, std::cerr,
                                       zemo::kOutputFailed);
        } else if (option && (a == "-C" || a == "-s")) {
            // Only a missing argument is refused. The next one is taken whatever it looks like: in
            // `-C -a`, "-a" is the directory. When an option is repeated, the last value stands.
            if (i + 1 == argc) {
                std::cerr << "zemo: " << a << " needs a directory\n" << kUsage;
                return 2;
            }
            (a == "-C" ? options.dataDirectory : options.settingsDirectory) = argv[++i];
        } else if (option && a == "-a") {
            options.altOutput = true;
        } else if (option && a == "--explain") {
            options.explain = true;
        } else if (option && a == "--strict") {
            options.strict = true;
        } else if (option && a == "--paper") {
            // A missing value becomes the empty string and gets the same refusal as an unknown
            // paper, so FindPaper is called with "a4" or "letter" only.
            const std::string paper = i + 1 < argc ? argv[++i] : "";
            if (paper != "a4" && paper != "letter") {
                std::cerr << "zemo: --paper takes a4 or letter\n" << kUsage;
                return 2;
            }
            options.paper = zemo::FindPaper(paper);
        } else if (option) {
            std::cerr << "zemo: unknown option '" << a << "'\n" << kUsage;
            return 2;
        } else if (options.scriptPath.empty()) {
            options.scriptPath = a;
        } else {
            std::cerr << "zemo: more than one script\n" << kUsage;
            return 2;
        }
    }
    // An empty argument counts as no script too, since it leaves the path empty.
    if (options.scriptPath.empty()) {
        std::cerr << "zemo: run needs a script\n" << kUsage;
        return 2;
    }
    return zemo::RunScript(options, std::cin, std::cout, std::cerr);
}

// Chooses the command by argv[1]. The arguments are passed on unshifted, so each command finds its
// own from argv[2] on.
int Main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h") {
        return zemo::PrintHelpText(std::string(kUsage) + kHelp, std::cout, std::cerr);
    }
    if (cmd == "--version") {
        // ZEMO_VERSION has to be a string literal: it is joined to its neighbours at compile time.
        return zemo::PrintHelpText("zemo " ZEMO_VERSION "\n", std::cout, std::cerr);
    }
    if (cmd == "run")
        return Run(argc, argv);
    if (cmd == "help")
        return zemo::RunHelpCommand(argc, argv, std::cout, std::cerr);
    if (cmd == "prices")
        return zemo::RunPricesCommand(argc, argv, std::cout, std::cerr);
    // The test is on standard error because the progress bar is drawn there; redirecting standard
    // output alone does not turn the bar off.
    if (cmd == "reprice")
        return zemo::RunRepriceCommand(argc, argv, std::cout, std::cerr,
                                       isatty(STDERR_FILENO) == 1);
    if (cmd == "export")
        return zemo::RunExportCommand(argc, argv, std::cout, std::cerr);
    if (cmd == "build")
        return zemo::RunBuildCommand(argc, argv, std::cout, std::cerr);
    if (cmd == "fit")
        return zemo::RunFitCommand(argc, argv, std::cout, std::cerr);
    if (cmd == "catalogue")
        return zemo::RunCatalogueCommand(argc, argv, std::cout, std::cerr);
    // The list holds the commands tested above. A new command has to be added here as well, or a
    // misspelling of it gets no suggestion.
    std::cerr << "zemo: unknown command '" << cmd << "'"
              << zemo::DidYouMean(zemo::NearestWords(cmd, {"run", "catalogue", "prices", "reprice",
                                                           "export", "build", "fit", "help"}))
              << "\n"
              << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before any input or output on the standard streams. From here on they are
    // buffered apart from C stdio, so output mixed with printf could appear out of order.
    std::ios::sync_with_stdio(false);
    // A closed pipe on standard output is reported as a failed write, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // Set up before Main, so that it is in place before any command runs.
    zemo::RemoveTemporaryFilesOnSignals();
    // Catching everything here also makes sure the stack is unwound and destructors run, which C++
    // does not promise for an exception nobody catches. bad_alloc derives from std::exception, so
    // its handler must stay first.
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "zemo: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "zemo: internal error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "zemo: internal error\n";
    }
    // Reached only after one of the handlers. The status is shared with output that could not be
    // written, as the exit status text in kHelp says.
    return zemo::kOutputFailed;
}
