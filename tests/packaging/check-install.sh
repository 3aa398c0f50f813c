#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks that every file is in its place,
# that nothing else is, and that the desktop entry, the metainfo and the manual pages pass
# their checkers.
# Usage: check-install.sh BUILD_DIR (PROGRAMS, MAN_PAGES, ICON_SIZES, VERSION in the environment)
set -euo pipefail
here=$(dirname "$0")
source "$here/installed-files.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$1" --prefix /usr/local >/dev/null
prefix=$root/usr/local

same_files "$(installed_files | sort)" "$(cd "$prefix" && find . -type f -printf '%P\n' | sort)"
for p in $PROGRAMS; do [ -x "$prefix/bin/$p" ] || { echo "bin/$p is not executable" >&2; exit 1; }; done
programs_tell_version "$prefix/bin"

for s in $ICON_SIZES; do
  file "$prefix/share/icons/hicolor/${s}x${s}/apps/velmo.png" | grep -q "PNG image data, $s x $s," ||
    { echo "the ${s}x${s} icon is not a PNG of that size" >&2; exit 1; }
done

desktop=$prefix/share/applications/velmo.desktop
report=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$report" ] || { echo "$report" >&2; exit 1; }
grep -qx 'Name=Tollbrook Activity Monitor' "$desktop"
grep -qx 'Exec=velmo' "$desktop"
grep -qx 'Icon=velmo' "$desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.velmo.metainfo.xml" >/dev/null

for m in $MAN_PAGES; do
  page=$prefix/share/man/man1/$m.gz
  warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$m: $warnings" >&2; exit 1; }
  zcat "$page" | mandoc -T lint -W warning
  # Every page tells how the program is called and how it ends.
  for section in SYNOPSIS ENVIRONMENT FILES 'EXIT STATUS'; do
    zcat "$page" | grep -qx "\.SH $section" || { echo "$m has no $section section" >&2; exit 1; }
  done
done
echo "install: every file in place, desktop entry, metainfo and ${MAN_PAGES// /, } clean"
