#include "common/tempfiles.h"

#include "common/linkwalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

namespace zemo {

namespace {

constexpr std::string_view kTempMark = ".zemo-";
constexpr std::string_view kBackupMark = ".zemo-backup-";
constexpr std::string_view kUnique = "XXXXXX";
constexpr size_t kPidDigits = 10;  // the most a process id can have

// The temporary files of the saves under way, for the signal handler. A signal handler can
// reach nothing but static storage, so this table is the file layer's one piece of process-wide
// state; a slot is taken before its file is made and given back once the file is renamed,
// removed or kept.
struct TempSlot {
    std::atomic<bool> used{false};
    char name[PATH_MAX + 1] = {};
};
std::array<TempSlot, 8> g_tempFiles;

extern "C" void RemoveTempFilesAndEnd(int sig) {
    for (TempSlot& slot : g_tempFiles)
        if (slot.used.load())
            ::unlink(slot.name);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `path`'s own name, cut so that `reserved` more bytes still fit the file system's limit.
std::string BaseWithRoom(const std::string& path, size_t reserved) {
    std::string base = BaseOf(path);
    long nameMax = ::pathconf(DirectoryOf(path).c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const size_t room = static_cast<size_t>(nameMax) - reserved;
    if (base.size() > room)
        base.resize(room);
    return base;
}

std::string Beside(const std::string& path, const std::string& name) {
    const size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

std::string TempBase(const std::string& path) {
    return BaseWithRoom(path, kTempMark.size() + kPidDigits + 1 + kUnique.size());
}

// The id of the process that made `name`, a temporary file of a save of the file whose
// temporary names start with `stem` ("NAME.zemo-"); 0 when it is no such name.
pid_t CreatorOf(std::string_view name, std::string_view stem) {
    if (name.size() <= stem.size() + 1 + kUnique.size() || name.substr(0, stem.size()) != stem)
        return 0;
    const std::string_view digits =
        name.substr(stem.size(), name.size() - stem.size() - 1 - kUnique.size());
    if (digits.empty() || digits.size() > kPidDigits ||
        name[name.size() - 1 - kUnique.size()] != '-')
        return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
    return Beside(path, TempBase(path) + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                            std::string(kUnique));
}

std::string BackupNameFor(const std::string& path) {
    return Beside(path, BaseWithRoom(path, kBackupMark.size() + kUnique.size()) +
                            std::string(kBackupMark) + std::string(kUnique));
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const std::string stem = TempBase(path) + std::string(kTempMark);
    DIR* listing = ::opendir(dir.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t creator = CreatorOf(entry->d_name, stem);
        if (creator == 0 || !ProcessIsGone(creator))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

RegisteredTemp::RegisteredTemp(const std::string& name) {
    if (name.size() > PATH_MAX)
        return;
    for (size_t i = 0; i < g_tempFiles.size(); ++i) {
        bool expected = false;
        if (g_tempFiles[i].used.compare_exchange_strong(expected, true)) {
            slot_ = static_cast<int>(i);
            break;
        }
    }
    if (slot_ < 0) {
        own_.assign(name.begin(), name.end());
        own_.push_back('\0');
    }
    std::memcpy(this->name(), name.c_str(), name.size() + 1);
}

RegisteredTemp::~RegisteredTemp() {
    Keep();
}

char* RegisteredTemp::name() {
    return slot_ >= 0 ? g_tempFiles[static_cast<size_t>(slot_)].name : own_.data();
}

void RegisteredTemp::Keep() {
    if (slot_ < 0)
        return;
    TempSlot& slot = g_tempFiles[static_cast<size_t>(slot_)];
    own_ = slot.name;  // the name stays readable
    own_.push_back('\0');
    slot.used.store(false);
    slot_ = -1;
}

void RemoveTemporaryFilesOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = RemoveTempFilesAndEnd;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace zemo
