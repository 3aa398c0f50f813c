#!/usr/bin/env bash
# Makes the Debian package of the build in a temporary folder, checks its file list, its
# run-time dependencies and lintian's verdict, and runs the programs extracted from it.
# Usage: check-debian-package.sh BUILD_DIR (PROGRAMS, MAN_PAGES, ICON_SIZES, VERSION in the environment)
set -euo pipefail
here=$(dirname "$0")
source "$here/installed-files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$1/CPackConfig.cmake" -B "$work" >/dev/null
deb=$work/velmo_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 1; }

# The package holds the files of an install into /usr, and Debian's override file.
expected=$( (installed_files; echo share/lintian/overrides/velmo) | sort)
same_files "$expected" "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6network6 libqt6svg6; do
  [[ ", $depends," == *", $library"[\ ,]* ]] || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done

lintian --fail-on error "$deb" 2>/dev/null

dpkg-deb -x "$deb" "$work/root"
programs_tell_version "$work/root/usr/bin"
echo "package: $(basename "$deb") with ${PROGRAMS// /, }; lintian finds no error"
