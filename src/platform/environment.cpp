#include "platform/environment.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/charset.h"

namespace zemo {

std::string ProcessEnvironment::CurrentDirectory() const {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size()) == nullptr)
        return ".";
    return buf.data();
}

namespace {
// One character of the locale in the window character set, or `fallback`.
char WindowChar(const char* utf8, char fallback) {
    std::optional<std::string> c = Utf8ToCp1252(utf8);
    return c && c->size() == 1 ? (*c)[0] : fallback;
}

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
        // A locale without a thousands separator (C, POSIX) keeps "." and ",". Separators of
        // more than one byte (UTF-8: a no-break space, say) are taken in the window character
        // set when it has them, else as a blank.
        if (lc && lc->thousands_sep && lc->thousands_sep[0] && lc->decimal_point &&
            lc->decimal_point[0]) {
            sep.decimal = WindowChar(lc->decimal_point, '.');
            sep.thousands = WindowChar(lc->thousands_sep, ' ');
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return sep;
}

}  // namespace zemo
