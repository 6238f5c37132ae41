#include "common/linkwalk.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zemo {

namespace {

// Whether the link `link` (its own status `st`) may be followed: anywhere but in a sticky
// world-writable folder, where its owner must be the folder's owner or the user.
bool MayFollow(const std::string& link, const struct stat& st) {
    struct stat dir {};
    if (::stat(DirectoryOf(link).c_str(), &dir) != 0)
        return true;  // the folder vanished: the next step finds nothing to follow
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || st.st_uid == dir.st_uid || st.st_uid == ::geteuid();
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int FollowLinksSafely(const std::string& path, std::string& file) {
    file = path;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        if (followed == kMaxLinkChain)
            return ELOOP;
        if (!MayFollow(file, st))
            return EACCES;
        std::array<char, PATH_MAX> target{};
        const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        if (n == 0 || static_cast<size_t>(n) >= target.size())
            return n == 0 ? ENOENT : ENAMETOOLONG;
        std::string next(target.data(), static_cast<size_t>(n));
        if (next[0] != '/' && file.find('/') != std::string::npos)
            next = DirectoryOf(file) + "/" + next;
        file = std::move(next);
    }
}

}  // namespace zemo
