#!/usr/bin/env bash
# Installs the build into a prefix of its own and checks that it is a desktop program:
# both programs, the menu entry, the icon, the description for software centres and the
# manual pages, each where the desktop looks for it, each valid where a validator is here.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.vardelo.Vardelo
expected=(
  bin/vardelo
  bin/vardelo-cards
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/vardelo.1
  share/man/man1/vardelo-cards.1
)
failed=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    echo "missing: $file"
    failed=1
  fi
done
for program in vardelo vardelo-cards; do
  [ -x "$prefix/bin/$program" ] && "$prefix/bin/$program" --version >/dev/null ||
    { echo "does not run: bin/$program"; failed=1; }
done
[ $failed -eq 0 ] || exit 1

# The PNG's width and height, from its header.
size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/$id.png" | tr -s ' ')
[ "$size" = " 0 0 0 48 0 0 0 48" ] || { echo "the icon is not 48x48: $size"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop"
else
  echo "desktop-file-validate is not installed: the menu entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
else
  echo "appstreamcli is not installed: the description is not validated"
fi
if command -v man >/dev/null; then
  # In UTF-8, as the pages are: the help of find shows Arabic letters, which no other
  # character set of a terminal has.
  for page in vardelo vardelo-cards; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" \
      2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
  done
fi
echo "installed and valid"
