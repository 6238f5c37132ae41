#pragma once
// The files a save makes beside its target: the temporary file that is renamed over it, and the
// backup of the old contents when a file is rewritten in place. A temporary file's name carries
// the id of the process that made it, so that a later save can tell the leftovers of a process
// that died in the middle of a save (kill -9, a power cut) from a save under way, and remove
// them. A backup is never removed that way: it may be the only copy of the old contents.

#include <string>

namespace zemo {

// The temporary file's name for a save of `path`: in the same directory, recognisably ours
// ("NAME.zemo-PID-XXXXXX"), and within the file system's limit for a name (a long NAME is cut,
// the same way for every process id).
std::string TemporaryNameFor(const std::string& path);
// The backup's name for an in-place rewrite of `path` ("NAME.zemo-backup-XXXXXX").
std::string BackupNameFor(const std::string& path);

// Removes the temporary files of earlier saves of `path` whose process is gone. Files of a
// running process (this one included) and anything that only looks alike are left.
void RemoveLeftoverTemporaries(const std::string& path);

// A temporary file that is removed if the program is ended by a signal while it is registered.
// The name is taken as a template ("...XXXXXX") that mkstemp fills in place.
class RegisteredTemp {
  public:
    explicit RegisteredTemp(const std::string& name);
    ~RegisteredTemp();
    RegisteredTemp(const RegisteredTemp&) = delete;
    RegisteredTemp& operator=(const RegisteredTemp&) = delete;

    bool valid() const { return slot_ >= 0 || !own_.empty(); }
    char* name();
    // From now on a signal leaves the file (a backup once the file it copies is touched).
    void Keep();

  private:
    int slot_ = -1;    // the signal handler's slot, -1: none
    std::string own_;  // more saves at once than slots: this one is not removed on a signal
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of the saves under way before the
// program ends as the signal would end it. The programs call it once at start.
void RemoveTemporaryFilesOnSignals();

}  // namespace zemo
