#pragma once
// The catalogue check: faults of a systems configuration file that the loader refuses, that
// stop the engine's walks, or that leave the user a blank text. It reads the file with its own
// tolerant walk, so it also explains files that the loader refuses.

#include <string>
#include <vector>

#include "common/bytes.h"

namespace zemo {

struct CheckFinding {
    enum class Severity : uint8_t { Warning, Error };
    Severity severity;
    std::string where;  // "header", "pool 5 offset 120 \"KBD-US\"", "texts", ...
    std::string message;
    bool refusal = false;  // the loader refuses a file with this fault
};

struct CheckReport {
    std::vector<CheckFinding> findings;
    int errors() const;
    int warnings() const;
    // 0 clean, 1 warnings only, 2 errors.
    int ExitStatus() const;
};

CheckReport CheckCatalogue(ByteSpan file);

}  // namespace zemo
