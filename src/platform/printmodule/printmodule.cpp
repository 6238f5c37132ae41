#include "platform/printmodule/printmodule.h"

#include <dlfcn.h>
#include <errno.h>  // program_invocation_short_name
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace zemo {

std::string PrintModule::ModulePath() {
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || static_cast<size_t>(n) >= exe.size())
        return {};
    exe.resize(static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return exe.substr(0, slash) + "/../lib/zemo/modules/zemo-print.so";
}

const PrintBackend* PrintModule::Load() {
    if (tried_)
        return backend_;
    tried_ = true;
    const std::string path = ModulePath();
    if (path.empty()) {
        why_ = "the program's own folder cannot be found";
        return nullptr;
    }
    // Never unloaded: a device it made may outlive any owner of this object.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* e = ::dlerror();
        why_ = e ? e : path + " cannot be loaded";
        return nullptr;
    }
    auto entry = reinterpret_cast<PrintBackendEntry>(::dlsym(handle, kPrintBackendSymbol));
    backend_ = entry ? entry() : nullptr;
    if (!backend_)
        why_ = path + " is not the printing module";
    return backend_;
}

PrintBackendSource DefaultPrintBackend() {
    struct Loader {
        PrintModule module;
        bool reported = false;
    };
    return [loader = std::make_shared<Loader>()]() -> const PrintBackend* {
        const PrintBackend* backend = loader->module.Load();
        if (!backend && !loader->reported) {
            loader->reported = true;
            std::fprintf(stderr, "%s: printing is not available: %s\n",
                         program_invocation_short_name, loader->module.why().c_str());
        }
        return backend;
    };
}

}  // namespace zemo
