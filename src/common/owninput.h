#pragma once
// The one check every writer makes before it writes: whether its output is one of its own
// inputs, however either is named (another name, a symbolic link, a hard link), so that a tool
// never replaces what it is reading.

#include <string>

namespace zemo {

// Whether `output` is a file that is there and is `input` itself: the same device and inode
// once every symbolic link is followed. A name that is not there (yet), or whose links cannot
// be followed, is no input.
[[nodiscard]] bool WritesOntoInput(const std::string& output, const std::string& input);

}  // namespace zemo
