// Feeds arbitrary text to `zemo run` as its script, on the demo data: the parser, every command
// and dialog answer, and the session behind them. A run ends with one of its exit statuses,
// whatever the script says. Every file the script names is made relative (a "/" becomes "_"),
// so that what it saves stays in the run's own working directory. The run goes there and comes
// back, because libFuzzer reads the inputs of a corpus named by a relative path as it goes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/run.h"
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const zemo::fuzz::Scratch work;
    static const std::filesystem::path home = std::filesystem::current_path();
    zemo::fuzz::Check(::chdir(work.path().c_str()) == 0);

    std::string script(reinterpret_cast<const char*>(data), size);
    for (char& c : script)
        if (c == '/')
            c = '_';
    zemo::RunOptions options;
    options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    options.settingsDirectory = work.path();
    options.scriptPath = "-";
    // Every window state a script reaches is painted too.
    options.drawWindows = true;
    std::istringstream in(script);
    zemo::fuzz::NullBuffer null;
    std::ostream out(&null), err(&null);
    const int rc = zemo::RunScript(options, in, out, err);
    zemo::fuzz::Check(rc >= 0 && rc <= 3);

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(work.path(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    zemo::fuzz::Check(::chdir(home.c_str()) == 0);
    return 0;
}
