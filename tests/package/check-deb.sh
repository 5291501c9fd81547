#!/usr/bin/env bash
# check-deb.sh BUILD SOURCE VERSION: cpack makes the .deb of the build folder BUILD in a temporary
# folder. The package must hold exactly the programs, scenarios, menu entry, icons, metadata,
# manual pages and licence, carry its control fields, pass desktop-file-validate and appstreamcli,
# and its unpacked programs must behave as installed ones: the version, the simulator's scenarios
# beside it, the per-user folder made once and said once.
set -euo pipefail
build=$1 source=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
started=$(date +%s)

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$tmp/out/orva-cz_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$tmp/out")"
[ "$(find "$tmp/out" -maxdepth 1 -name '*.deb' | wc -l)" -eq 1 ] || fail "more than one package"

# What it holds, and nothing else.
id=org.example.orva_cz
{
  echo /usr/bin/orva-cz
  echo /usr/bin/orva-sim
  echo /usr/share/applications/$id.desktop
  echo /usr/share/doc/orva-cz/copyright
  for s in 16 24 32 48 64 128 256; do echo /usr/share/icons/hicolor/${s}x${s}/apps/$id.png; done
  echo /usr/share/icons/hicolor/scalable/apps/$id.svg
  echo /usr/share/man/man1/orva-cz.1.gz
  echo /usr/share/man/man1/orva-sim.1.gz
  echo /usr/share/metainfo/$id.metainfo.xml
  for f in "$source"/sim/scenarios/*.txt; do echo "/usr/share/orva-cz/scenarios/$(basename "$f")"; done
} | sort >"$tmp/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$tmp/listing"
diff -u "$tmp/expected" "$tmp/listing" || fail "the listing differs"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $6 ~ /usr\/bin\// && !($1 == "-rwxr-xr-x" && $2 == "root/root") {exit 1}' \
  || fail "programs not 0755 root/root"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orva-cz ] || fail "Package $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture $(field Architecture)"
[ "$(field Maintainer)" = "ORVA-CZ developers <orva-cz@example.org>" ] || fail "Maintainer $(field Maintainer)"
depends=$(field Depends)
for d in qt6-translations-l10n libqt6core6 libqt6widgets6 libqt6serialport6 libqt6charts6 libxlsxwriter libicu; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
description=$(field Description)
[[ $description == *"gross alpha/beta counting automaton"* && $description == *"Česky:"* ]] \
  || fail "Description: $description"

# Menu entry and metadata as installed, and the manual pages as built.
dpkg-deb -x "$deb" "$tmp/root"
desktop-file-validate "$tmp/root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --pedantic --no-net "$tmp/root" >"$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log"; fail "appstreamcli validate-tree"; }
grep -q "<release version=\"$version\"" "$tmp/root/usr/share/metainfo/$id.metainfo.xml" || fail "no release $version"
for page in orva-cz orva-sim; do
  zcat "$tmp/root/usr/share/man/man1/$page.1.gz" | cmp -s - "$build/man/$page.1" || fail "$page.1.gz"
done

# The unpacked programs as installed ones (the folder layout is all they go by).
[ "$("$tmp/root/usr/bin/orva-cz" --version)" = "orva-cz $version" ] || fail "orva-cz --version"
"$tmp/root/usr/bin/orva-sim" --list-scenarios >"$tmp/scenarios"
[ "$(wc -l <"$tmp/scenarios")" -eq "$(ls "$source"/sim/scenarios/*.txt | wc -l)" ] \
  && grep -qx "$tmp/root/usr/share/orva-cz/scenarios/proportional-1024.txt" "$tmp/scenarios" \
  || fail "orva-sim --list-scenarios: $(cat "$tmp/scenarios")"
export XDG_DATA_HOME=$tmp/data
user=$tmp/data/ORVA-CZ/ORVA-CZ
"$tmp/root/usr/bin/orva-cz" show-config >"$tmp/first.out" 2>"$tmp/first.err" || fail "first show-config: $(cat "$tmp/first.err")"
[ "$(cat "$tmp/first.err")" = "orva-cz: program folder $user made, with the demonstration configuration (--home DIR chooses another folder)" ] \
  || fail "first use said: $(cat "$tmp/first.err")"
grep -qx PortNumber=0 "$tmp/first.out" || fail "not the demonstration configuration"
"$tmp/root/usr/bin/orva-cz" show-config >/dev/null 2>"$tmp/second.err" || fail "second show-config"
[ ! -s "$tmp/second.err" ] || fail "said again: $(cat "$tmp/second.err")"
[ ! -e "$tmp/root/usr/bin/AUTOMAT.CFG" ] || fail "wrote into bin"

echo "package $(basename "$deb") checked in $(($(date +%s) - started)) s"
