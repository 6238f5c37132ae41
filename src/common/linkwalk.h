#pragma once
// Where a save through a name ends: the chain of symbolic links followed one link at a time,
// with the rules a careful kernel applies to links in shared folders, whatever this machine's
// setting. In a folder that is sticky and world-writable (/tmp), anyone may plant a link, so a
// link there is followed only when its owner is the folder's owner or the user; a chain longer
// than the kernel's own limit, or a loop, is an error rather than a name to replace.

#include <string>

namespace zemo {

// The longest chain of symbolic links followed, as the kernel's own limit.
inline constexpr int kMaxLinkChain = 40;

// Follows the links that start at `path` into `file`: the path itself when it is no link, the
// file at the end of the chain, or the name it ends in that is not there yet. 0, or the errno
// of the refusal: ELOOP for a chain longer than kMaxLinkChain (a loop is one), EACCES for a link
// in a sticky world-writable folder owned by neither the folder's owner nor the user, or the
// errno of a link that cannot be read.
[[nodiscard]] int FollowLinksSafely(const std::string& path, std::string& file);

// The folder a path's last name is in ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& path);

}  // namespace zemo
