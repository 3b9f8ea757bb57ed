#!/usr/bin/env bash
# Pictures of the main window and of every dialog under Xvfb, in French and in English, on a
# copy of the bundled sample corpus, for checking layouts at the default font; with them,
# in <output>/<language>/guide/, the pictures of the user guide.
# Usage: scripts/screenshot.sh [--guide] [build dir] [output folder]   (default: docs/captures)
# --guide also copies every picture the guide's pages show into resources/aide/images/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
guide=""
if [ "${1:-}" = "--guide" ]; then
  guide=1
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$root/docs/captures}")
# A fixed folder: the base's path shows in the pictures, which then change only with the windows.
work="${TMPDIR:-/tmp}/morvix-captures-$(id -u)"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cp "$root/resources/samples/sample_romans_contes.txt" "$work/"
(cd "$work" && "$build/bin/morvix-cli" segment sample_romans_contes.txt >/dev/null)
for lang in fr en; do
  (cd "$work" && LANGUAGE=$lang xvfb-run -a -s "-screen 0 1400x900x24" \
    "$build/tests/captures_fenetres" "$out/$lang" "$work/sample_romans_contes.par")
done
if [ -n "$guide" ]; then
  for lang in fr en; do
    dest="$root/resources/aide/images/$lang"
    mkdir -p "$dest"
    rm -f "$dest"/*.png
    for image in $(grep -oh "images/$lang/[a-z0-9-]*\.png" "$root/resources/aide/$lang"/*.html | sort -u); do
      nom=$(basename "$image")
      if [ ! -f "$out/$lang/guide/$nom" ]; then
        echo "screenshot: the guide shows $image, which no capture made" >&2
        exit 1
      fi
      cp "$out/$lang/guide/$nom" "$dest/$nom"
      # A palette of 256 colours keeps a window's picture sharp at a third of its size.
      pngquant --force --skip-if-larger --quality 70-100 --output "$dest/$nom" "$dest/$nom" ||
        true
    done
  done
fi
echo "$out"
