#!/usr/bin/env bash
# Pictures of the main window and of every dialog under Xvfb, in French and in English, on a
# copy of the bundled sample corpus, for checking layouts at the default font; with them,
# in <output>/<language>/guide/, the pictures of the user guide.
# Usage: scripts/screenshot.sh [--guide | --figures] [build dir] [output folder]
#   (default: docs/captures)
# --guide also copies every picture the guide's pages show into resources/aide/images/.
# --figures makes instead the README's figures, in docs/figures/<language>/: the factorial
# map, the distribution graph and the dendrogram on the sample cut into 100 parts (its
# first 100 chapters, key "partie").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
guide=""
figures=""
if [ "${1:-}" = "--guide" ]; then
  guide=1
  shift
elif [ "${1:-}" = "--figures" ]; then
  figures=1
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
if [ -n "$figures" ]; then
  out=$(realpath -m "${2:-$root/docs/figures}")
else
  out=$(realpath -m "${2:-$root/docs/captures}")
fi
# A fixed folder: the base's path shows in the pictures, which then change only with the windows.
work="${TMPDIR:-/tmp}/morvix-captures-$(id -u)"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
if [ -n "$figures" ]; then
  # Each chapter of the first three works becomes a part named after the last word of its
  # work's title and its number on two digits (Candide_07, condamné_12); the text stops at
  # the fourth work.
  LC_ALL=C awk '
    /<titre=/ { if (++oeuvres > 3) exit
                t = $0; sub(/.*<titre=/, "", t); sub(/>.*/, "", t); sub(/.*_/, "", t) }
    { while (match($0, /<chapitre=[^>]*>/)) {
        c = substr($0, RSTART + 10, RLENGTH - 11)
        printf "%s <partie=%s_%02d>", substr($0, 1, RSTART + RLENGTH - 1), t, c
        $0 = substr($0, RSTART + RLENGTH) }
      print }' "$root/resources/samples/sample_romans_contes.txt" >"$work/cent_parties.txt"
  (cd "$work" && "$build/bin/morvix-cli" segment cent_parties.txt >/dev/null)
  for lang in fr en; do
    mkdir -p "$out/$lang"
    (cd "$work" && LANGUAGE=$lang xvfb-run -a -s "-screen 0 1400x900x24" \
      "$build/tests/captures_figures" "$work/$lang" "$work/cent_parties.par")
    for image in "$work/$lang"/*.png; do
      # A palette of 256 colours keeps the pictures small and sharp.
      pngquant --force --quality 60-100 --output "$out/$lang/$(basename "$image")" "$image" ||
        cp "$image" "$out/$lang/"
    done
  done
  echo "$out"
  exit 0
fi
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
