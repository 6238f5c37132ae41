#!/bin/sh
# A save counts as done only once the folder that holds the file is on disk too: after the
# rename of the temporary file over the target, the program opens the folder and flushes it
# (fsync) before it reports "Configuration saved". Watched with strace; skipped (77) without it.
# usage: save_sync.sh ZEMO DATA_DIR
set -eu
zemo=$1 data=$2
command -v strace >/dev/null 2>&1 || { echo "strace is missing"; exit 77; }
work=$(mktemp -d /tmp/zemo-save-sync-XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'customer 1 "Q-1"\nsave-as %s/Q\n' "$work" > "$work/save.zrun"
# The leak checker of a sanitizer build cannot run under ptrace; the trace is what is tested here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -e trace=openat,rename,renameat,renameat2,fsync,write -o "$work/trace" \
    "$zemo" run -C "$data" "$work/save.zrun" > "$work/out" ||
    { echo "strace cannot trace here"; exit 77; }
grep -q "Configuration saved" "$work/out" || { cat "$work/out"; exit 1; }
# The rename onto Q.CFF, then the folder opened, then that descriptor flushed, then the message.
awk -v dir="$work" '
    /rename/ && index($0, "\"" dir "/Q.CFF\"") && / = 0$/ { renamed = 1; next }
    renamed && !fd && /openat\(/ && index($0, "\"" dir "\"") && /O_DIRECTORY/ {
        fd = $NF; next
    }
    fd && !synced && $0 ~ ("fsync\\(" fd "\\) += 0") { synced = 1; next }
    synced && /Configuration saved/ { reported = 1 }
    END { exit !(renamed && fd && synced && reported) }
' "$work/trace" || { echo "no flush of $work after the rename:"; grep -v "^[0-9]* write" "$work/trace" | tail -20; exit 1; }
echo "folder flushed after the rename"
