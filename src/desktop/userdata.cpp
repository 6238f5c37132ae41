/*
 * Derives the user's directories from the environment, locates the installed demo data and copies
 * it into a data directory not yet seeded. Failures come back as text in the results' error
 * fields, so a caller checks UserDirs::error before it passes the data path on to SeedUserData.
 */
#include "desktop/userdata.h"

#include <algorithm>
#include <system_error>

namespace zemo {

namespace fs = std::filesystem;

namespace {

// $NAME when it is an absolute path, else $HOME/fallback.
fs::path BaseDirectory(const std::function<const char*(const char*)>& getenv, const char* name,
                       const fs::path& home, const char* fallback) {
    const char* value = getenv(name);
    if (value && *value) {
        const fs::path p(value);
        if (p.is_absolute())
            return p;
    }
    return home / fallback;
}

}  // namespace

UserDirs UserDirectories(const std::function<const char*(const char*)>& getenv) {
    UserDirs dirs;
    const char* home = getenv("HOME");
    // HOME is required even when both XDG variables hold absolute paths.
    if (!home || !*home || !fs::path(home).is_absolute()) {
        dirs.error = "HOME is not set to an absolute directory";
        return dirs;
    }
    dirs.data = BaseDirectory(getenv, "XDG_DATA_HOME", home, ".local/share") / "zemow";
    dirs.settings = BaseDirectory(getenv, "XDG_CONFIG_HOME", home, ".config") / "zemow";
    return dirs;
}

fs::path InstalledDemoDirectory(const fs::path& executable) {
    std::error_code ec;
    const fs::path beside = executable.parent_path() / ZEMO_DEMO_FROM_BINDIR;
    // A failed lookup also gives false, so the build's install directory is the answer then. The
    // normal form removes any ".." textually: /opt/x/bin/../share becomes /opt/x/share.
    if (fs::is_directory(beside, ec))
        return beside.lexically_normal();
    return fs::path(ZEMO_DEMO_INSTALL_DIR);
}

SeedResult SeedUserData(const fs::path& dataDir, const fs::path& demoDir) {
    SeedResult result;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        result.error = "cannot create " + dataDir.string() + ": " + ec.message();
        return result;
    }
    // Already seeded: both the copied list and the error stay empty.
    if (fs::exists(dataDir / kSeedMarkerFile, ec))
        return result;

    std::vector<fs::path> files;
    for (fs::directory_iterator it(demoDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    // A demo directory that cannot be read and one without regular files give the same error.
    if (ec || files.empty()) {
        result.error = "no demo data in " + demoDir.string();
        return result;
    }
    // Directory iteration has no set order; sorting makes the copying and the reported names
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path target = dataDir / file.filename();
        // skip_existing: what the user put there stays as it is.
        if (!fs::copy_file(file, target, fs::copy_options::skip_existing, ec)) {
            // copy_file returns false both for a failure and for a skipped file; only ec tells
            // them apart. After a failure, the files already copied stay in place and in the
            // result.
            if (ec) {
                result.error = "cannot copy " + file.string() + " to " + dataDir.string() + ": " +
                               ec.message();
                return result;
            }
            continue;
        }
        // The installed files are read-only to the user; the copies are theirs to change.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
        result.copied.push_back(file.filename().string());
    }
    return result;
}

}  // namespace zemo
