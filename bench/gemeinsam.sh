# Shared by the comparison scripts in bench/: checks of what they need, and small figures.
# Sourced, not run.

# Stops with a hint when one of the named Debian packages is missing.
pakete_pruefen() {
  local paket
  for paket in "$@"; do
    if ! dpkg -s "$paket" >/dev/null 2>&1; then
      echo "Das Paket $paket fehlt; bitte scripts/setup ausführen oder: apt-get install $paket" >&2
      exit 1
    fi
  done
}

# Stops when the tool to measure has not been built.
ostrel_pruefen() {
  if [ ! -x "$1" ]; then
    echo "ostrel nicht gefunden: $1 (erst im Release-Modus bauen, siehe Kopf dieses Skripts)" >&2
    exit 1
  fi
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
hoechstens() { printf '%s\n' "$@" | sort -g | tail -1; }
