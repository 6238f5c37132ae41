#pragma once
// The user's own data directory of zemow when it is started from the desktop menu: the data
// files are read from $XDG_DATA_HOME/zemow (~/.local/share/zemow), a writable place where
// quotations, exports and the working directory's files land, and the settings file is kept
// in $XDG_CONFIG_HOME/zemow (~/.config/zemow). On first start the data directory is seeded
// with the demo data that the package installs.
//
//     const UserDirs dirs = UserDirectories(std::getenv);
//     const SeedResult seed = SeedUserData(dirs.data, InstalledDemoDirectory(exe));

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zemo {

// The name every data set must hold; a directory without it is not yet seeded.
inline constexpr const char* kSeedMarkerFile = "zemow.cfg";

struct UserDirs {
    std::filesystem::path data;      // $XDG_DATA_HOME/zemow
    std::filesystem::path settings;  // $XDG_CONFIG_HOME/zemow
    std::string error;               // why there is none (no HOME); then both are empty
};

// The directories from the environment (`getenv` returns nullptr for an unset name). An
// XDG_*_HOME that is unset, empty or relative is ignored, as the base directory rules say,
// for the default under $HOME.
UserDirs UserDirectories(const std::function<const char*(const char*)>& getenv);

// Where the installed demo data lies for a program at `executable`: share/zemow/demo beside
// the installation's bin/ when it is there (the installation was moved, or is staged), else
// the directory the build was configured to install it to.
std::filesystem::path InstalledDemoDirectory(const std::filesystem::path& executable);

struct SeedResult {
    std::vector<std::string> copied;  // names of the files copied, in name order
    std::string error;                // empty on success
};

// Creates `dataDir` (and its parents) when missing. When it holds no zemow.cfg, copies every
// regular file of `demoDir` that is not already there; a file of the user's is never
// overwritten. A data directory that already holds zemow.cfg is left alone.
SeedResult SeedUserData(const std::filesystem::path& dataDir, const std::filesystem::path& demoDir);

}  // namespace zemo
