#!/usr/bin/env bash
# Installs every build and test dependency from Debian packages. Quiet when all is there.
# The packaging tools: dpkg-dev and file (cpack's .deb, dpkg-shlibdeps), desktop-file-utils and
# appstream (the menu entry and metadata checked), groff-base and man-db (the manual pages
# checked), librsvg2-bin (scripts/icons.sh).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev libqt6opengl6-dev
  libxlsxwriter-dev libicu-dev libgtest-dev libgmock-dev
  qt6-translations-l10n
  xvfb xauth
  poppler-utils unzip
  locales ccache
  dpkg-dev file desktop-file-utils appstream groff-base man-db librsvg2-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The suite runs again under the locales of the program's users; a locale that is not generated
# would silently leave the C library in the C locale and prove nothing.
for loc in cs_CZ de_DE; do
  if ! locale -a 2>/dev/null | grep -qx "${loc}.utf8"; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO localedef -i "$loc" -f UTF-8 "${loc}.UTF-8"
  fi
done
