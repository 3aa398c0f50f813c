# The files an install puts under its prefix, one a line, for the checks to source.
# PROGRAMS, MAN_PAGES and ICON_SIZES come from the build, blank-separated.
installed_files() {
  local p m s
  for p in $PROGRAMS; do echo "bin/$p"; done
  echo share/applications/velmo.desktop
  echo share/metainfo/org.example.velmo.metainfo.xml
  echo share/icons/hicolor/scalable/apps/velmo.svg
  for s in $ICON_SIZES; do echo "share/icons/hicolor/${s}x${s}/apps/velmo.png"; done
  for m in $MAN_PAGES; do echo "share/man/man1/$m.gz"; done
  echo share/doc/velmo/README.md
  echo share/doc/velmo/copyright
  echo share/doc/velmo/changelog.gz
}

# Fails, naming the difference, unless `found` (a sorted list) is exactly `expected`.
same_files() {
  local expected=$1 found=$2
  if ! diff <(echo "$expected") <(echo "$found") >&2; then
    echo "the files above differ ('<' expected, '>' found)" >&2
    return 1
  fi
}

# Each program answers --version with its name and the build's version.
programs_tell_version() {
  local bin=$1 p out
  for p in $PROGRAMS; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/$p" --version)
    [ "$out" = "$p $VERSION" ] || { echo "$bin/$p --version said '$out'" >&2; return 1; }
  done
}
