#pragma once
// A script run in process, as `zemo run -C DATA -s SETTINGS -` runs it, for the tests and
// benchmarks that first make saved configurations with the program itself.
//
//     ASSERT_EQ(RunScriptText(demo, work, "command 300\npick D433\nenter\nsave-as Q\n"), 0);

#include <sstream>
#include <string>

#include "cli/run.h"

namespace zemo {

// The run's exit status; its standard error in `err` when given.
inline int RunScriptText(const std::string& data, const std::string& settings,
                         const std::string& script, std::string* err = nullptr) {
    RunOptions options;
    options.dataDirectory = data;
    options.settingsDirectory = settings;  // Save Settings never writes into the data
    options.scriptPath = "-";
    std::istringstream in(script);
    std::ostringstream out, errors;
    const int rc = RunScript(options, in, out, errors);
    if (err)
        *err = errors.str();
    return rc;
}

}  // namespace zemo
