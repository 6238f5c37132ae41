#pragma once
// What the commands that work on many files or systems at once (reprice, export, build, fit)
// share: the data directory and pricing option of their command line, and the program started
// once on them without windows, its boxes and messages looked at but never printed.
//
//     BatchOptions o;
//     ... if (int rc = ParseBatchOption(argc, argv, i, o, why); rc != 0) ...   // -C, -p, -d
//     BatchProgram batch;
//     if (batch.Start(o, err, "zemo: export: ", HelpUsage("export")) != 0) return 2;
//     batch.session().files().LoadConfigImage(image); ...

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "windows/program.h"

namespace zemo {

struct BatchOptions {
    std::string dataDirectory;       // -C
    int pricingOption = -1;          // -p; -1: the option start-up makes active (0)
    std::string pricingOptionText;   // -p as given (a number beyond int is named as typed)
    std::string hw = "0", sw = "0";  // -d, for an option that takes a discount
    bool discountGiven = false;
};

// Reads the option at argv[i] when it is -C, -p or -d, with its value (i then stands on the
// value): 1 read, 0 not one of them, -1 a usage error with `why` set.
int ParseBatchOption(int argc, char** argv, int& i, BatchOptions& o, std::string& why);

// The argument walk the batch commands share, from argv[2]: an operand (every argument after
// "--" too) goes to `operand`; -h or --help ends the walk with the summary of `topic` printed;
// -C, -p and -d go to `o` (ParseBatchOption); any other option goes to `option`, which reads
// its values through `i` and answers false when it does not know it. Either may set `why`
// for a usage error, which is said on `err` with the usage of `topic`. The exit status when the
// command ends here (0 after its help, 2 after a usage error), nullopt when it goes on.
std::optional<int> WalkBatchArguments(
    int argc, char** argv, std::string_view topic, std::ostream& out, std::ostream& err,
    BatchOptions& o, const std::function<void(const std::string& arg, std::string& why)>& operand,
    const std::function<bool(const std::string& arg, int& i, std::string& why)>& option);

// The value of the option at argv[i] (i then stands on it) into `value`; false with `why` set
// to `missing` when the command line ends first.
bool TakeOptionValue(int argc, char** argv, int& i, std::string& value, const std::string& missing,
                     std::string& why);

// The words of a saved configuration that cannot be loaded: `refusal` the message that refused
// it (33 for an old release).
std::string LoadFailureText(int refusal);

class BatchProgram {
  public:
    BatchProgram();
    BatchProgram(const BatchProgram&) = delete;
    BatchProgram& operator=(const BatchProgram&) = delete;

    // Starts the program on the data directory and makes the pricing option active (its
    // discount dialog answered with -d). 0, or 2 after the reason went to `err` (`tool`
    // before it; `usage` after a usage error).
    int Start(const BatchOptions& o, std::ostream& err, std::string_view tool,
              std::string_view usage);

    Program& program() { return program_; }
    Session& session() { return program_.session(); }
    HeadlessUi& ui() { return ui_; }
    // The events the program has shown so far ("box: ...", "message: ..."), as lines.
    std::string Shown() const { return shown_.str(); }

  private:
    std::ostringstream shown_;
    EventLog events_;
    HeadlessUi ui_;
    ProcessEnvironment env_;
    HeadlessWindowSystem windows_;
    Program program_;
};

}  // namespace zemo
