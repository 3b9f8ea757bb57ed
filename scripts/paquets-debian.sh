# Shared by check-packages.sh and check-package.sh (sourced): which Debian packages own
# files, and which packages a set of packages brings with it.

# Reads paths on stdin, prints the packages owning them, one a line. /usr-merged files are
# listed by dpkg under /lib or /bin, so what dpkg cannot place is asked again under those
# names. Paths nobody owns are appended to the file named by $1 when given.
proprietaires() {
  local non_places=${1:-/dev/null} liste erreurs
  liste=$(mktemp)
  erreurs=$(mktemp)
  cat >"$liste"
  _noms() { grep ': /' | sed 's/: \/.*//' | tr ',' '\n' | sed 's/^ *//; s/:.*//'; }
  xargs -a "$liste" -d '\n' dpkg -S 2>"$erreurs" | _noms || true
  sed -n 's/^dpkg-query: no path found matching pattern //p' "$erreurs" | while read -r p; do
    local reel trouve=""
    reel=$(readlink -f "$p")
    for q in "${p#/usr}" "$reel" "${reel#/usr}"; do
      if out=$(dpkg -S "$q" 2>/dev/null); then
        echo "$out" | _noms
        trouve=1
        break
      fi
    done
    [ -n "$trouve" ] || echo "$p" >>"$non_places"
  done
  rm -f "$liste" "$erreurs"
}

# Reads package names on stdin, prints them with everything apt installs for them without
# recommendations, and every essential or required package (present on any Debian system).
fermeture() {
  local liste
  liste=$(mktemp)
  cat >"$liste"
  {
    cat "$liste"
    xargs -a "$liste" apt-cache depends --recurse --no-recommends --no-suggests \
      --no-conflicts --no-breaks --no-replaces --no-enhances 2>/dev/null |
      sed -E 's/^ *(\|?(Pre)?Depends: )?//; s/[<>]//g; s/:.*//' | grep -v '^ *$' || true
    dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' |
      awk '$2 == "yes" || $3 == "required" { print $1 }'
  } | sort -u
  rm -f "$liste"
}
