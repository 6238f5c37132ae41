#pragma once
// The printing module of `zemo` and `zemow` (zemo-print.so in lib/zemo/modules beside the
// programs' bin/): loaded on the first print or printer list, never before, so that the
// libraries behind it (cairo, libcups and what they bring, some fifty in all) cost a run that
// prints nothing nothing.
// The module stays loaded to the end of the process: the devices it makes run its code.
//
//     PrintModule module;
//     if (const PrintBackend* b = module.Load()) ... b->pdf(path, paper) ...
//     else std::cerr << module.why();

#include <string>

#include "platform/printmodule/printbackend.h"

namespace zemo {

class PrintModule {
  public:
    // The module's table, loading it on the first call; nullptr when it cannot be loaded.
    const PrintBackend* Load();
    // Why it could not be loaded.
    const std::string& why() const { return why_; }

    // The module's file: lib/zemo/modules/zemo-print.so beside the folder of the running program
    // (found through /proc/self/exe, never through the environment or the working folder).
    static std::string ModulePath();

  private:
    bool tried_ = false;
    const PrintBackend* backend_ = nullptr;
    std::string why_;
};

}  // namespace zemo
