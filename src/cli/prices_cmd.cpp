/*
 * Checks the price data of a directory and prints what it finds. RunPricesCommand picks the tool
 * from argv[2], and Check reads the options, loads the catalogue, passes it to CheckPrices and
 * writes the columns read, the findings and a count. The exit status is the report's own, unless
 * the arguments were wrong or the output could not be written.
 */
#include "cli/prices_cmd.h"

#include <string>

#include "cli/help.h"
#include "cli/run.h"
#include "pricing/pricecheck.h"
#include "refdata/catalogue.h"
#include "refdata/startup.h"

namespace zemo {

namespace {

std::string_view Usage() {
    return HelpUsage("prices check");
}

const char* Label(PriceFinding::Severity s) {
    switch (s) {
        case PriceFinding::Severity::Error:
            return "error: ";
        case PriceFinding::Severity::Warning:
            return "warning: ";
        default:
            return "note: ";
    }
}

// Options start at argv[3], after the tool's name. The directory is kept as typed for the closing
// line, while the loading calls get it with a trailing slash.
int Check(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::string directory = ".";
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (IsHelpOption(a))
            return PrintHelpText(HelpSummary("prices check"), out, err);
        // A "-C" that comes last fails this test and falls to the final branch, which words its
        // message for that case.
        if (a == "-C" && i + 1 < argc) {
            directory = argv[++i];
        } else if (a == "--") {
            continue;  // prices check takes no operands: nothing follows that could be one
        } else {
            err << "zemo: prices check: "
                << (a == "-C" ? "-C needs a directory" : "unexpected '" + a + "'") << "\n"
                << Usage();
            return 2;
        }
    }
    const std::string dir = WithTrailingSlash(directory);
    Catalogue catalogue;
    int16_t initError = 0;
    // A catalogue that cannot be read is a finding of the check, not a reason to stop it.
    static_cast<void>(catalogue.GetSystems(dir, initError));
    const PriceCheckReport report = CheckPrices(dir, catalogue);
    for (const std::string& line : report.columns) out << "read: " << line << "\n";
    for (const PriceFinding& f : report.findings) {
        out << Label(f.severity);
        if (!f.where.empty())
            out << f.where << ": ";
        out << f.message << "\n";
    }
    // The singular is used for exactly one, so a run without findings ends in "0 errors, 0
    // warnings". Notes are printed above but not counted here.
    out << directory << ": " << report.errors() << (report.errors() == 1 ? " error, " : " errors, ")
        << report.warnings() << (report.warnings() == 1 ? " warning\n" : " warnings\n");
    // Forces buffered text out, so that a full disk shows in the stream state tested next.
    out.flush();
    if (!out) {
        OutputFailed(err, 0);  // the findings did not arrive: not a clean check
        return 2;
    }
    return report.ExitStatus();
}

}  // namespace

int RunPricesCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string tool = argc >= 3 ? argv[2] : "";
    if (IsHelpOption(tool))
        return PrintHelpText(HelpSummary("prices check"), out, err);
    if (tool == "check")
        return Check(argc, argv, out, err);
    // Without a tool only the usage is printed; an unknown one is named first. Both return 2.
    err << (tool.empty() ? std::string() : "zemo: prices: unknown tool '" + tool + "'\n")
        << Usage();
    return 2;
}

}  // namespace zemo
