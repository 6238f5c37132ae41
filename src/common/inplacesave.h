#pragma once
// The save for a file whose owner a new file could not keep: another user's file that this
// user may write, in a shared folder. Renaming a new file over it would hand the file to this
// user, so it is rewritten in place, as editors do. Its old contents go first to a backup
// beside it ("NAME.zemo-backup-XXXXXX"), flushed to disk, and the backup is removed only once
// the new contents are; a failure on the way puts the old contents back, or, where even that
// fails, leaves the backup, so that the old contents are never lost.

#include <sys/stat.h>

#include <string>

#include "common/bytes.h"
#include "common/filewriter.h"

namespace zemo {

// Rewrites the plain file `path` (whose status was `old`) with `data` through `writer`. The
// file keeps its owner, group, permissions and links. Statuses and `error` as SaveFileVia's.
SaveStatus RewriteInPlace(FileWriter& writer, const std::string& path, const struct stat& old,
                          ByteSpan data, int* error);

}  // namespace zemo
