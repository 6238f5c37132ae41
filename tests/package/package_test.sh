#!/bin/sh
# The installed program. `install BUILD`: cmake --install into a staging DESTDIR, every file in
# its place, the desktop entry and the AppStream metadata valid, and the staged zemow's first
# start from the desktop menu (--user-data) in a temporary HOME seeding ~/.local/share/zemow.
# `deb BUILD`: the Debian package made by CPack, its dependencies, and lintian (pedantic, info,
# experimental) finding no error or warning, and the binaries hardened.
# `reproducible BUILD`: the tree of BUILD's source copied into two folders of different names,
# each built and packaged by scripts/package.sh (SOURCE_DATE_EPOCH not set: the last commit's
# time), and the two packages compared byte for byte.
set -eu
mode=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

app=invalid.zemo.zemow
expected="
usr/bin/zemow
usr/bin/zemo
usr/share/applications/$app.desktop
usr/share/metainfo/$app.metainfo.xml
usr/share/mime/packages/$app.xml
usr/share/icons/hicolor/16x16/apps/zemow.png
usr/share/icons/hicolor/32x32/apps/zemow.png
usr/share/icons/hicolor/48x48/apps/zemow.png
usr/share/icons/hicolor/64x64/apps/zemow.png
usr/share/icons/hicolor/128x128/apps/zemow.png
usr/share/icons/hicolor/256x256/apps/zemow.png
usr/share/icons/hicolor/scalable/apps/zemow.svg
usr/share/man/man1/zemo.1.gz
usr/share/man/man1/zemow.1.gz
usr/share/bash-completion/completions/zemo
usr/share/bash-completion/completions/zemow
usr/share/zemow/demo/zemow.cfg
usr/share/zemow/demo/pricing.pro
usr/share/zemow/demo/PRICES.DAT
usr/share/zemow/demo/PRCP01.HLP
usr/share/doc/zemow/copyright
usr/share/doc/zemow/changelog.gz
usr/share/doc/zemow/examples/demo.zrun"

check_layout() {  # ROOT
    for f in $expected; do
        [ -f "$1/$f" ] || fail "$f is not installed"
    done
    for f in usr/bin/zemow usr/bin/zemo; do
        [ -x "$1/$f" ] || fail "$f is not executable"
    done
}

case $mode in
install)
    stage=$work/stage
    DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" ||
        { cat "$work/install.log"; fail "cmake --install"; }
    check_layout "$stage"
    # Each icon at its size.
    for size in 16 32 48 64 128 256; do
        got=$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${size}x$size/apps/zemow.png")
        [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
    done
    desktop-file-validate "$stage/usr/share/applications/$app.desktop" || fail "desktop-file-validate"
    appstreamcli validate --no-net "$stage/usr/share/metainfo/$app.metainfo.xml" ||
        fail "appstreamcli validate"
    for page in zemo zemow; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$stage/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man page $page: $warnings"
    done
    # The completions offer what the programs' --help lists, --explain and --paper among them.
    completions=$stage/usr/share/bash-completion/completions
    complete_words() {  # SCRIPT WORD...: what completing the last WORD offers
        script=$1
        shift
        bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1));
                 _$1; printf "%s\n" "${COMPREPLY[@]}"' complete "$script" "$@"
    }
    for case in "zemo run --e|--explain" "zemo run --pa|--paper" "zemo run --paper l|letter" \
                "zemo help for|formulas" "zemo catalogue compile --l|--language" \
                "zemow --us|--user-data" "zemow --se|--settings"; do
        words=${case%|*}
        want=${case#*|}
        program=${words%% *}
        # shellcheck disable=SC2086
        got=$(complete_words "$completions/$program" $words)
        [ "$got" = "$want" ] || fail "completing '$words' offers '$got', not '$want'"
    done
    # The manual page's synopsis has every option of zemo run.
    synopsis=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$stage/usr/share/man/man1/zemo.1.gz" 2>/dev/null |
        sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')
    for option in -C -s -a --explain --strict --paper; do
        echo "$synopsis" | grep -q -- "\[$option" || fail "zemo(1)'s synopsis lacks $option"
    done
    # The type of a saved configuration: the database built from it knows the name pattern,
    # and the desktop entry offers to open that type.
    update-mime-database "$stage/usr/share/mime" >"$work/mime.log" 2>&1 ||
        { cat "$work/mime.log"; fail "update-mime-database"; }
    grep -qx 'application/x-zemo-configuration:\*\.cff' "$stage/usr/share/mime/globs" ||
        fail "the mime database does not map *.cff to application/x-zemo-configuration"
    grep -q '^MimeType=application/x-zemo-configuration;$' "$stage/usr/share/applications/$app.desktop" ||
        fail "the desktop entry does not open application/x-zemo-configuration"

    # The first start from the menu, in an empty HOME: the data directory is seeded from the
    # staged demo data, the settings directory made, and the main window shows.
    home=$work/home
    mkdir -p "$home"
    (cd / && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$work" timeout 60 "$stage/usr/bin/zemow" --user-data \
        --quit-after-first-paint) >"$work/zemow.log" 2>&1 || { cat "$work/zemow.log"; fail "zemow --user-data"; }
    for f in zemow.cfg pricing.pro PRICES.DAT PRCP01.HLP; do
        cmp -s "$home/.local/share/zemow/$f" "$stage/usr/share/zemow/demo/$f" ||
            fail "$f was not seeded into ~/.local/share/zemow"
    done
    [ -d "$home/.config/zemow" ] || fail "~/.config/zemow was not made"
    echo "install layout, validators and first-start seeding: ok"
    ;;
deb)
    cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; fail "cpack"; }
    deb=$(ls "$work"/deb/zemow_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for p in fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6; do
        echo "$depends" | grep -q "$p" || fail "Depends lacks $p: $depends"
    done
    root=$work/root
    dpkg-deb -x "$deb" "$root"
    check_layout "$root"
    lintian --pedantic --info --display-experimental --fail-on error,warning \
        --tag-display-limit 0 "$deb" || fail "lintian found errors or warnings"
    # Debian's build flags: the stack protector and the fortified functions, bound at start.
    for b in zemo zemow; do
        nm -D "$root/usr/bin/$b" | grep -q '__stack_chk_fail' || fail "$b has no stack protector"
        nm -D "$root/usr/bin/$b" | grep -q '_chk@' || fail "$b has no fortified functions"
        readelf -d "$root/usr/bin/$b" | grep -q 'BIND_NOW' || fail "$b is not bound at start"
    done
    echo "Debian package $(basename "$deb"): ok"
    ;;
reproducible)
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    GIT_DIR=$(git -C "$source" rev-parse --absolute-git-dir) || fail "$source is not a git checkout"
    export GIT_DIR
    unset SOURCE_DATE_EPOCH
    for side in one another-folder; do
        tree=$work/$side/zemo
        mkdir -p "$tree"
        (cd "$source" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 cp --parents -t "$tree") || fail "copying the source to $tree"
        cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZEMO_WERROR=ON -DZEMO_DEBIAN_FLAGS=ON -DZEMO_TESTS=OFF -DZEMO_BENCH=OFF \
            >"$work/$side.log" 2>&1 || { cat "$work/$side.log"; fail "configuring $tree"; }
        "$source/scripts/package.sh" "$tree/build" >>"$work/$side.log" 2>&1 ||
            { tail -30 "$work/$side.log"; fail "packaging $tree"; }
    done
    a=$(ls "$work"/one/zemo/build/package/zemow_*.deb)
    b=$(ls "$work"/another-folder/zemo/build/package/zemow_*.deb)
    sha256sum "$a" "$b"
    cmp "$a" "$b" || fail "the two packages differ"
    echo "the package is the same, built in two folders: ok"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
