#!/usr/bin/env bash
# Checks the Debian package as a user gets it. Its contents (the four programs, the fixed
# folders, the desktop entry, icon, MIME type and compressed manual pages) and its declared
# dependencies; then installs it, runs the installed programs in a fresh folder under strace
# (morvix-cli --version, segment, specif, afc and corpus on the bundled sample, qz5cah on the
# factors, the desktop program under Xvfb in French and English), checks that every file
# they open belongs to the package, to a package it depends on or to one every Debian system
# has, and that nothing was written into the program's folders; removes the package and
# checks that nothing of it is left.
# Usage: scripts/check-package.sh PACKAGE.deb   (as root: it installs and removes packages)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
work=$(mktemp -d)
installe=""
nettoie() {
  if [ -n "$installe" ] && dpkg-query -W -f='${Status}' morvix 2>/dev/null | grep -q installed; then
    apt-get remove -y -qq morvix >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap nettoie EXIT
echec() {
  echo "check-package: $*" >&2
  exit 1
}
. "$root/scripts/paquets-debian.sh"
apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }

# 1. Contents.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/contenu"
attendus=(/usr/bin/morvix /usr/bin/morvix-cli /usr/bin/qz5afc /usr/bin/qz5cah
  /usr/lib/morvix/libmorvix_documents.so
  /usr/share/morvix/locale/en/LC_MESSAGES/default.mo /usr/share/morvix/images/paper.gif
  /usr/share/morvix/rapport/index.htm /usr/share/morvix/aide/html/aide.html
  /usr/share/morvix/aide/style.css /usr/share/morvix/exemple/sample_romans_contes.txt
  /usr/share/applications/morvix.desktop /usr/share/icons/hicolor/scalable/apps/morvix.svg
  /usr/share/mime/packages/morvix.xml)
for page in $(grep '^[a-z]' "$root/resources/aide/pages.txt"); do
  attendus+=("/usr/share/morvix/aide/fr/$page.html" "/usr/share/morvix/aide/en/$page.html")
done
for prog in morvix morvix-cli qz5afc qz5cah; do
  attendus+=("/usr/share/man/man1/$prog.1.gz")
done
for f in "${attendus[@]}"; do
  grep -qxF "$f" "$work/contenu" || echec "$f is not in the package"
done
if grep -v -e '^/usr$' -e '^/usr/' "$work/contenu" | grep -v -e '^/$' -e '^$' >"$work/dehors"; then
  echec "files outside /usr: $(tr '\n' ' ' <"$work/dehors")"
fi
if grep '^/usr/bin/.' "$work/contenu" | grep -v -x -e /usr/bin/morvix -e /usr/bin/morvix-cli \
  -e /usr/bin/qz5afc -e /usr/bin/qz5cah >"$work/programmes"; then
  echec "unexpected programs: $(tr '\n' ' ' <"$work/programmes")"
fi
dpkg-deb -x "$deb" "$work/deb"
for page in "$work"/deb/usr/share/man/man1/*.1.gz; do
  zcat "$page" | grep -q '^\.TH ' || echec "$page is not a compressed manual page"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/deb/usr/share/applications/morvix.desktop"
fi

# 2. Dependencies: the libraries dpkg-shlibdeps found, and what the programs load besides.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libqt6widgets6 libqt6charts6 libqt6svg6 libicu libpcre2-8 libjpeg libzip \
  libxml2 libgsf-1 hunspell-fr-classical antiword catdoc qt6-translations-l10n; do
  grep -q "\b$d" <<<"$depends" || echec "Depends lacks $d: $depends"
done

# 3. The installed programs, in a fresh folder. A package of the same version left installed
# would not be replaced: it goes first.
if dpkg-query -W -f='${Status}' morvix 2>/dev/null | grep -q 'install ok installed'; then
  apt remove morvix >/dev/null
fi
apt install "$deb" >/dev/null
installe=1
[ "$(command -v morvix-cli)" = /usr/bin/morvix-cli ] || echec "morvix-cli is not /usr/bin/morvix-cli"
mkdir -p "$work/run" "$work/home"
cd "$work/run"
export HOME="$work/home"
unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR TEMP TMPDIR
trace() {
  local nom=$1
  shift
  strace -f -qq -e trace=open,openat,execve -e status=successful -o "$work/trace.$nom" "$@"
}
trace version morvix-cli --version >version.txt
grep -qx "morvix-cli [0-9.]*" version.txt || echec "morvix-cli --version: $(cat version.txt)"
# The versions of poppler and libgsf come from the documents module, found installed.
grep -q '^poppler [0-9]' version.txt || echec "the documents module was not loaded: $(cat version.txt)"
grep -q '"/usr/lib/morvix/libmorvix_documents.so"' "$work/trace.version" ||
  echec "morvix-cli --version did not load /usr/lib/morvix/libmorvix_documents.so"
cp /usr/share/morvix/exemple/sample_romans_contes.txt .
trace segment morvix-cli segment sample_romans_contes.txt >segment.txt
[ -s sample_romans_contes.par ] || echec "segment wrote no base"
trace specif morvix-cli specif sample_romans_contes.par auteur --parts Voltaire >specif.tsv
[ "$(wc -l <specif.tsv)" -gt 10 ] || echec "specif: $(head -3 specif.tsv)"
trace afc morvix-cli afc sample_romans_contes.par auteur --garder echange >afc.tsv
[ -s echange/facteurs.txt ] || echec "afc left no factors: $(cat afc.tsv)"
(cd echange && trace cah qz5cah >/dev/null)
[ -s echange/cah.txt ] || echec "qz5cah wrote no cah.txt"
trace lemmes morvix-cli lemmatise sample_romans_contes.par >/dev/null
[ -s sample_romans_contes.lem.par ] || echec "lemmatise wrote no lemmatised base"
trace corpus morvix-cli corpus corpus.txt "$root/tests/data/documents/trois.doc" >/dev/null
grep -q '<titre=trois>' corpus.txt || echec "corpus of a .doc: $(head -c 200 corpus.txt)"
# The X server is xvfb-run's, outside the trace.
for langue in fr en; do
  LANGUAGE=$langue MORVIX_CAPTURE="$work/morvix-$langue.png" xvfb-run -a \
    -s "-screen 0 1280x800x24" strace -f -qq -e trace=open,openat,execve -e status=successful \
    -o "$work/trace.gui-$langue" /usr/bin/morvix "$work/run/sample_romans_contes.par"
  [ "$(stat -c %s "$work/morvix-$langue.png" 2>/dev/null || echo 0)" -gt 20000 ] ||
    echec "the desktop program showed no window ($langue)"
  grep -q 'sample_romans_contes\.num"' "$work/trace.gui-$langue" ||
    echec "the desktop program did not open the base ($langue)"
done
# Installed, the program finds its fixed folders under /usr/share/morvix.
grep -q '"/usr/share/morvix/locale/en/LC_MESSAGES/default.mo"' "$work/trace.gui-en" ||
  echec "the desktop program did not read its English catalog from /usr/share/morvix"

# 4. Every file the programs opened is the package's or a dependency's.
cat "$work"/trace.* | grep -oE '^[0-9]+ +(open|openat|execve)\((AT_FDCWD, )?"[^"]+"' |
  sed -E 's/.*"([^"]+)"$/\1/' | grep '^/' |
  grep -v -E "^(/proc|/sys|/dev|/tmp|/run|$work)(/|$)" | sort -u |
  while read -r p; do [ -f "$p" ] && echo "$p"; done >"$work/ouverts"
[ "$(wc -l <"$work/ouverts")" -gt 50 ] || echec "strace saw almost nothing"
proprietaires "$work/non-places" <"$work/ouverts" | sort -u >"$work/utilises"
{
  echo morvix
  tr ',' '\n' <<<"$depends" | sed -E 's/\(.*//; s/\|.*//; s/ //g' | grep -v '^$' | fermeture
} | sort -u >"$work/permis"
# What a desktop offers whichever packages provide it, and what is looked at only if present:
# the fonts fontconfig finds, icon themes, locale aliases, the plugins Qt reads the metadata
# of in its plugin folders without loading them, the cursor libraries libX11 loads when
# they are installed.
optionnel='^(fonts-.*|.*-icon-theme|locales|qt6-qpa-plugins|qt6-.*-platformtheme|libxcursor1|libxrender1)$'
hors=$(comm -23 "$work/utilises" "$work/permis" | grep -v -E "$optionnel" || true)
[ -z "$hors" ] || echec "opened files of packages that are not dependencies: $(echo $hors)"
if [ -s "$work/non-places" ] && grep -E '^/usr/(bin|share/morvix)/' "$work/non-places"; then
  echec "the programs opened files of their folders that the package does not hold"
fi

# 5. Nothing was written into the program's folders.
dpkg -L morvix | sort >"$work/liste"
find /usr/share/morvix | sort | comm -13 "$work/liste" - >"$work/ajoutes"
for f in coran.don coran.lock facteurs.txt vp.txt lignes.txt cah.txt atrace.txt RAPPORT; do
  [ ! -e "/usr/bin/$f" ] || echo "/usr/bin/$f" >>"$work/ajoutes"
done
[ ! -s "$work/ajoutes" ] || echec "written into the program's folders: $(cat "$work/ajoutes")"

# 6. Removal leaves nothing.
apt remove morvix >/dev/null
installe=""
[ ! -e /usr/share/morvix ] || echec "left after removal: $(find /usr/share/morvix | head)"
[ ! -e /usr/bin/morvix ] || echec "/usr/bin/morvix left after removal"
echo "check-package: $(basename "$deb"): $(wc -l <"$work/contenu") entries," \
  "$(wc -l <"$work/ouverts") files opened from $(wc -l <"$work/utilises") packages, all declared"
