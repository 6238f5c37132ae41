/*
 * Handles what the batch commands have in common: reading their command line and starting the
 * program behind them. WalkBatchArguments passes the arguments to ParseBatchOption and to the
 * command's own callbacks until one puts a reason into `why`. BatchProgram::Start takes the
 * BatchOptions filled this way. It must start the session before it can check the pricing option
 * against the number the profile has, and it then selects the option by sending the program its
 * pricing command, with the answers for the discount dialog queued beforehand.
 */
#include "cli/batch.h"

#include <optional>

#include "cli/help.h"
#include "commands/dispatcher.h"
#include "output/cff.h"
#include "pricing/discountdlg.h"
#include "pricing/numscan.h"
#include "pricing/startupwhy.h"
#include "resources/dialogids.h"

namespace zemo {

namespace {

// Why the discount dialog would refuse `percent`, in words; empty when it takes it.
std::string DiscountRefusal(const std::string& percent) {
    const std::optional<double> value = ReadTypedNumber(percent, false);
    if (!value || *value < 0 || *value > 100)
        return "a discount is a percentage from 0 to 100, not '" + percent + "'";
    if (percent.size() > discountdlg::kMaxChars)
        return "a discount takes at most " + std::to_string(discountdlg::kMaxChars) +
               " characters, not '" + percent + "'";
    return "";
}

}  // namespace

std::optional<int> WalkBatchArguments(
    int argc, char** argv, std::string_view topic, std::ostream& out, std::ostream& err,
    BatchOptions& o, const std::function<void(const std::string& arg, std::string& why)>& operand,
    const std::function<bool(const std::string& arg, int& i, std::string& why)>& option) {
    bool optionsEnded = false;
    std::string why;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" counts as an operand, which leaves a command free to read standard input for
        // it. ParseBatchOption is asked before the command's callback, and only its 0 passes the
        // argument on; after 1 or -1 the callback is not called. A callback that answers false but
        // has set `why` keeps its own message instead of "unknown option".
        if (optionsEnded || a.size() < 2 || a[0] != '-')
            operand(a, why);
        else if (a == "--")
            optionsEnded = true;
        else if (IsHelpOption(a))
            return PrintHelpText(HelpSummary(topic), out, err);
        else if (ParseBatchOption(argc, argv, i, o, why) == 0 && !option(a, i, why) && why.empty())
            why = "unknown option '" + a + "'";
        if (!why.empty()) {
            err << "zemo: " << topic << ": " << why << "\n" << HelpUsage(topic);
            return 2;
        }
    }
    return std::nullopt;
}

bool TakeOptionValue(int argc, char** argv, int& i, std::string& value, const std::string& missing,
                     std::string& why) {
    // `i` moves only on success. The next argument is taken whatever it looks like, so "-o --json"
    // makes "--json" the value of -o.
    if (i + 1 == argc) {
        why = missing;
        return false;
    }
    value = argv[++i];
    return true;
}

int ParseBatchOption(int argc, char** argv, int& i, BatchOptions& o, std::string& why) {
    const std::string a = argv[i];
    if (a != "-C" && a != "-p" && a != "-d")
        return 0;
    if (i + 1 == argc) {
        why = a + (a == "-p"   ? " needs an option number"
                   : a == "-d" ? " needs HW,SW"
                               : " needs a directory");
        return -1;
    }
    const std::string value = argv[++i];
    if (a == "-C") {
        o.dataDirectory = value;
    } else if (a == "-p") {
        int k = 0;
        // The digit test refuses "3x" and also "-1", which stored as a number would mean that no
        // -p was given.
        if (!ScanInt(value, k) || value.find_first_not_of("0123456789") != std::string::npos) {
            why = "-p needs an option number, not '" + value + "'";
            return -1;
        }
        o.pricingOption = k;
        o.pricingOptionText = value;
    } else {
        // "10,5" splits at index 2 into "10" and "5". Without a comma the whole value is `hw` and
        // `sw` is empty; with two commas the second stays in `sw`.
        const size_t comma = value.find(',');
        const std::string hw = value.substr(0, comma);
        const std::string sw = comma == std::string::npos ? "" : value.substr(comma + 1);
        if (!ReadTypedNumber(hw, false) || !ReadTypedNumber(sw, false)) {
            why = "-d needs two percentages HW,SW, not '" + value + "'";
            return -1;
        }
        // What the discount dialog takes: a percentage from 0 to 100 that fits its field.
        for (const std::string& percent : {hw, sw}) {
            if (const std::string refused = DiscountRefusal(percent); !refused.empty()) {
                why = "-d: " + refused;
                return -1;
            }
        }
        // Stored only after both percentages have passed, and kept as text because Start types
        // them into the dialog's fields.
        o.hw = hw;
        o.sw = sw;
        o.discountGiven = true;
    }
    return 1;
}

std::string LoadFailureText(int refusal) {
    return refusal == cffmsg::kOldRelease
               ? "was saved by a release older than 700 and cannot be loaded"
               : "is not a saved configuration, or it is damaged";
}

// Each member is built on earlier ones: the log on the stream, the interface on the log, the
// program on the interface. The order of declaration in the class makes this work, so keep it.
BatchProgram::BatchProgram()
    : events_(shown_), ui_(events_, nullptr), program_(ui_, env_, windows_) {
    ui_.SetBoxesWait(false);
}

int BatchProgram::Start(const BatchOptions& o, std::ostream& err, std::string_view tool,
                        std::string_view usage) {
    SessionOptions so{o.dataDirectory, "", false};
    so.helpCreationBox = false;
    Session& s = session();
    if (program_.Start(so) != 0) {
        err << tool
            << ExplainStartupFailure(Utf8Words(s.texts()), s.startup().szDefPath, s.status())
            << "\n";
        return 2;
    }
    const auto usageError = [&](const std::string& why) {
        err << tool << why << "\n" << usage;
        return 2;
    };
    const int options = s.pricing().TotPriceDescs();
    // With three options the valid numbers are 0 to 2, so 3 is refused here; the -1 of a missing
    // -p passes and becomes 0 below.
    if (o.pricingOption >= options)
        return usageError("there is no pricing option " + o.pricingOptionText + "; " +
                          (options == 1
                               ? std::string("the profile has option 0 only")
                               : "the profile has options 0 to " + std::to_string(options - 1)));
    const int k = o.pricingOption < 0 ? 0 : o.pricingOption;
    const int command = kCmdPricing + k;
    const bool asks = s.pricing().AsksForDiscount(command);
    if (o.discountGiven && !asks)
        return usageError("-d: pricing option " + std::to_string(k) + " takes no discount");
    // When option 0 asks for a discount, the command is sent even without -p, and the dialog gets
    // the default "0" for both percentages unless -d was given.
    if (o.pricingOption < 0 && !asks)
        return 0;  // start-up's option, already active
    // As `pricing K HW SW` in a script: the option chosen, its discount dialog answered.
    ui_.AnswerNextDialog(kDiscountDialog,
                         {ScriptLine{0, {"type", std::to_string(discountdlg::Hardware), o.hw}, ""},
                          ScriptLine{0, {"type", std::to_string(discountdlg::Software), o.sw}, ""},
                          ScriptLine{0, {"ok"}, ""}});
    program_.Command(command);
    // If the command opened no discount dialog, its answers are still queued and must not be left
    // for a later dialog.
    ui_.ClearPendingAnswers();
    // Success needs both signs: option k is now the active one, and no box stands in the log,
    // which is searched from start-up on.
    if (s.PriceType() != k || Shown().find("box: ") != std::string::npos) {
        err << tool << "pricing option " << k
            << " cannot be used: its price lists cannot be read\n";
        return 2;
    }
    return 0;
}

}  // namespace zemo
