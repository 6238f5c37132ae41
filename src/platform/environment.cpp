#include "platform/environment.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zemo {

std::string ProcessEnvironment::CurrentDirectory() const {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size()) == nullptr)
        return ".";
    return buf.data();
}

namespace {
// SOURCE_DATE_EPOCH, when it holds a valid count of seconds.
bool FixedEpoch(std::time_t& out) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch)
        return false;
    char* end = nullptr;
    long long v = std::strtoll(epoch, &end, 10);
    if (!end || *end != 0 || v < 0)
        return false;
    out = static_cast<std::time_t>(v);
    return true;
}
}  // namespace

std::time_t ProcessEnvironment::Now() const {
    std::time_t t;
    return FixedEpoch(t) ? t : std::time(nullptr);
}

std::tm ProcessEnvironment::Today() const {
    std::tm out{};
    std::time_t t;
    if (FixedEpoch(t)) {
        gmtime_r(&t, &out);
    } else {
        t = std::time(nullptr);
        localtime_r(&t, &out);
    }
    return out;
}

CountrySeparators ProcessEnvironment::Country() const {
    // The locale of the environment, as the user set it (LC_ALL, LC_NUMERIC, LANG); restored after.
    CountrySeparators sep;
    const char* prev = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = prev ? prev : "C";
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const std::lconv* lc = std::localeconv();
        if (lc && lc->thousands_sep && lc->thousands_sep[0] && lc->decimal_point &&
            lc->decimal_point[0] && lc->thousands_sep[1] == 0 && lc->decimal_point[1] == 0) {
            sep.decimal = lc->decimal_point[0];
            sep.thousands = lc->thousands_sep[0];
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return sep;
}

}  // namespace zemo
