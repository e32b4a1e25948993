# Sourced by the scripts that build from Debian's source packages.
# add_source_entries: apt-get source needs deb-src entries; this adds them for
# the archives the machine already installs this Debian release from, so no
# other host is ever asked. Needs SUDO set ("" when root, "sudo" otherwise).
add_source_entries() {
  local codename list=/etc/apt/sources.list.d/cakebake-web-src.sources
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || { echo "apt-sources: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
  [ -f "$list" ] && return 0
  local entries
  entries="$(
    {
      # deb822 files: every stanza of Types: deb for this release
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list" ] || continue
        awk -v RS= -v ORS='\n\n' -v cn="$codename" '
          /(^|\n)Types:[^\n]*deb($|[ \n])/ && $0 ~ ("Suites:[^\n]*" cn) {
            gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
      done
      # one-line files: "deb [opts] URI SUITE COMPONENTS" for this release
      for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v cn="$codename" '
          $1 == "deb" { i = 2; opts = ""; if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
            if ($(i+1) ~ ("^" cn)) { comps = ""; for (j = i + 2; j <= NF; j++) comps = comps " " $j
              printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", $i, $(i+1), comps
              if (opts ~ /signed-by=/) { sb = opts; sub(/.*signed-by=/, "", sb); sub(/[] ].*/, "", sb); printf "Signed-By: %s\n", sb }
              printf "\n" } }' "$f"
      done
    }
  )"
  [ -n "$entries" ] || { echo "apt-sources: found no apt entry for $codename to take source packages from" >&2; exit 1; }
  echo "apt-sources: adding source entries for the machine's own $codename archives" >&2
  printf '%s\n' "$entries" | $SUDO tee "$list" >/dev/null
  $SUDO apt-get update -qq
}
