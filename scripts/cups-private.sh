#!/bin/sh
# Runs a command with a private CUPS scheduler that has one cups-pdf queue, then stops the
# scheduler it started (by its process id) and removes what it made. For the printing tests:
#
#     scripts/cups-private.sh COMMAND ARGS...
#
# The command sees CUPS_SERVER (the private socket), ZEMO_CUPS_QUEUE (the queue's name) and
# ZEMO_CUPS_OUT (the folder where the queue's PDF files appear). The queue's name is unique per
# run, because cups-pdf reads its per-queue settings from /etc/cups/cups-pdf-NAME.conf.
set -eu

root=$(mktemp -d /tmp/zemo-cups-XXXXXX)
queue="ZEMO$$"
conf="/etc/cups/cups-pdf-$queue.conf"
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -f "$conf"
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

mkdir -p "$root/spool" "$root/cache" "$root/state" "$root/log" "$root/tmp" "$root/ppd" "$root/out"
# The filters run as the scheduler's user "lp": they must reach the folder and write the
# temporary one.
chmod 0755 "$root"
chmod 1777 "$root/tmp" "$root/out"
cat > "$root/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
printf 'Out %s\nLabel 1\nTitlePref 1\n' "$root/out" > "$conf"

/usr/sbin/cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER="$root/cups.sock"
ready=""
for _ in $(seq 100); do
    if lpstat -r 2>/dev/null | grep -q "scheduler is running"; then ready=1; break; fi
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "cups-private: the scheduler did not start" >&2
    cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null || true
    exit 1
fi
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o TitlePref=1 -o Label=1 2>/dev/null
export ZEMO_CUPS_QUEUE="$queue" ZEMO_CUPS_OUT="$root/out"
status=0
"$@" || status=$?
exit $status
