/*
 * Compares device and inode after stat has followed the links; if either stat fails, the answer is
 * false.
 */
#include "common/owninput.h"

#include <sys/stat.h>

namespace zemo {

bool WritesOntoInput(const std::string& output, const std::string& input) {
    struct stat out {
    }, in{};
    if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0)
        return false;
    return out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

}  // namespace zemo
