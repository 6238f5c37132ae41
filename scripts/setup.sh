#!/bin/sh
# Installs the Debian packages the build needs, when any is missing. Shared by run.sh and check.sh.
set -eu

# What the build and the tests need (the desktop seen from outside: openbox, dbus-x11,
# at-spi2-core, python3-pyatspi; the package tests: desktop-file-utils, appstream,
# shared-mime-info, lintian, and dpkg-dev with file for CPack's library dependencies; locales for
# the definitions the German tests generate their locale from; Qt's translations for its own
# dialogs in the desktop's language). The fuzz
# preset also needs clang and libclang-rt-14-dev:
# ZEMO_SETUP_EXTRA="clang libclang-rt-14-dev" ./scripts/setup.sh
packages="g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libyaml-cpp-dev
          libcairo2-dev libcups2-dev libpaper-dev libdtl-dev poppler-utils cups printer-driver-cups-pdf
          fonts-liberation qt6-base-dev qt6-translations-l10n xvfb xauth x11-utils x11-apps
          imagemagick xdotool openbox dbus-x11 at-spi2-core python3-pyatspi
          desktop-file-utils appstream shared-mime-info lintian dpkg-dev file man-db locales
          nlohmann-json3-dev python3"
[ "${ZEMO_SETUP_EXTRA:-}" ] && packages="$packages $ZEMO_SETUP_EXTRA"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
