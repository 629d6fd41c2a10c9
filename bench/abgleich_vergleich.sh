#!/usr/bin/env bash
# Compares the device sync over loopback (two `ostrel` processes: one shares, the other runs
# `abgleich verbinden`) with `rsync -a` of the same data folder: a first run into an empty folder,
# then a second run with nothing to do. Targets: first run within 3x of rsync, second run under 0.5 s.
# For reference also the other direction: the connecting device sends everything to an empty
# sharing one.
#
# Aufruf: bench/abgleich_vergleich.sh [PFAD/ZU/ostrel]
#   Vorgabe für ostrel: build/release/src/cli/ostrel (Release bauen:
#   cmake --preset release && cmake --build --preset release --target ostrel)
# Umgebung: DATEIEN (Vorgabe 2000, je zur Hälfte Dokumente und Fotos von 100 bis 300 KB),
#   LAEUFE (Vorgabe 3), ARBEIT (Arbeitsordner, Vorgabe ein neuer unter /tmp), BEHALTEN=1 lässt ihn stehen.
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${1:-$wurzel/build/release/src/cli/ostrel}
dateien=${DATEIEN:-2000}
laeufe=${LAEUFE:-3}

source "$wurzel/bench/gemeinsam.sh"
pakete_pruefen rsync python3
ostrel_pruefen "$ostrel"

arbeit=${ARBEIT:-$(mktemp -d /tmp/ostrel_abgleich_vergleich.XXXXXX)}
freigabe_pid=
leer_pid=
aufraeumen() {
  [ -z "$freigabe_pid" ] || kill "$freigabe_pid" 2>/dev/null || true
  [ -z "$leer_pid" ] || kill "$leer_pid" 2>/dev/null || true
  [ "${BEHALTEN:-0}" = 1 ] || rm -rf "$arbeit"
}
trap aufraeumen EXIT
quelle=$arbeit/A/Dokumente/OstrelPruefbuch
mkdir -p "$quelle"

echo "Erzeuge $dateien Dateien in $quelle ..." >&2
python3 - "$quelle" "$dateien" <<'PY'
import json, os, random, sys
daten, anzahl = sys.argv[1], int(sys.argv[2])
zufall = random.Random(20250306)
summe = 0
for i in range(anzahl):
    dok_id = format(1_700_000_000_000_000 + (i // 2) * 7919, "x")
    if i % 2 == 0:
        ordner = os.path.join(daten, "protokolle" if i % 4 else "pruefungen")
        os.makedirs(ordner, exist_ok=True)
        inhalt = json.dumps({"id": dok_id, "betreiber_name": f"Spedition Muster {i % 37} GmbH",
                             "zu_pruefen": [f"Federn prüfen, Tor {i}"] * 20,
                             "stammdaten_zusatz": {f"feld_{k}": f"Wert {zufall.randrange(1000)}" for k in range(40)}},
                            ensure_ascii=False, indent=2).encode()
        pfad = os.path.join(ordner, dok_id + ".json")
    else:
        ordner = os.path.join(daten, "fotos", dok_id, "offen")
        os.makedirs(ordner, exist_ok=True)
        groesse = zufall.randrange(100 * 1024, 300 * 1024)
        inhalt = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" + os.urandom(groesse - 11)
        pfad = os.path.join(ordner, f"typenschild_{1_741_160_000_000 + i}.jpg")
    with open(pfad, "wb") as f:
        f.write(inhalt)
    summe += len(inhalt)
print(f"{anzahl} Dateien, {summe / 1048576:.0f} MB", file=sys.stderr)
PY
find "$quelle" -type f -exec cat {} + > /dev/null

sekunden() { date +%s.%N; }
dauer() { python3 -c 'import sys; print(f"{float(sys.argv[2]) - float(sys.argv[1]):.2f}")' "$1" "$2"; }

freier_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
http_port=$(freier_port)
freier_udp_port() { python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
export OSTREL_SYNC_BROADCAST=127.0.0.1

# Starts `abgleich freigeben` on device $1 with HTTP port $2; sets freigabe_code and the pid in
# the variable named $3.
freigeben() {
  local geraet=$1 port=$2 ausgabe=$arbeit/freigabe_$1.txt
  mkdir -p "$arbeit/$geraet/AppDaten" "$arbeit/$geraet/Temp"
  rm -f "$ausgabe"
  OSTREL_DOKUMENTE=$arbeit/$geraet/Dokumente OSTREL_APPDATEN=$arbeit/$geraet/AppDaten OSTREL_TEMP=$arbeit/$geraet/Temp \
    OSTREL_SYNC_HTTP_PORT=$port OSTREL_SYNC_UDP_PORT=$(freier_udp_port) "$ostrel" abgleich freigeben > "$ausgabe" 2>&1 &
  printf -v "$3" '%s' $!
  for _ in $(seq 100); do grep -q '^Kopplungscode: ' "$ausgabe" 2>/dev/null && break; sleep 0.1; done
  freigabe_code=$(sed -n 's/^Kopplungscode: //p' "$ausgabe")
  [ -n "$freigabe_code" ] || { echo "Die Freigabe startet nicht:" >&2; cat "$ausgabe" >&2; exit 1; }
}

# Device $1 connects to the sharing on port $2 with code $3; prints the summary line.
verbinden() {
  OSTREL_DOKUMENTE=$arbeit/$1/Dokumente OSTREL_APPDATEN=$arbeit/$1/AppDaten OSTREL_TEMP=$arbeit/$1/Temp \
    "$ostrel" abgleich verbinden "127.0.0.1:$2" --code "$3" 2>/dev/null
}

# Device A shares for the whole measurement.
freigeben A "$http_port" freigabe_pid
code=$freigabe_code
leer_port=$(freier_port)

r1=(); r2=(); o1=(); o2=(); s1=()
for ((i = 1; i <= laeufe; i++)); do
  rm -rf "$arbeit/rsync" "$arbeit/B"
  mkdir -p "$arbeit/rsync" "$arbeit/B/AppDaten" "$arbeit/B/Temp"
  sync
  a=$(sekunden); rsync -a "$quelle/" "$arbeit/rsync/"; b=$(sekunden); r1+=("$(dauer "$a" "$b")")
  a=$(sekunden); rsync -a "$quelle/" "$arbeit/rsync/"; b=$(sekunden); r2+=("$(dauer "$a" "$b")")
  sync
  a=$(sekunden); erst=$(verbinden B "$http_port" "$code"); b=$(sekunden); o1+=("$(dauer "$a" "$b")")
  a=$(sekunden); zweit=$(verbinden B "$http_port" "$code"); b=$(sekunden); o2+=("$(dauer "$a" "$b")")
  # The other direction: A sends everything to an empty device C.
  rm -rf "$arbeit/C"
  freigeben C "$leer_port" leer_pid
  sync
  a=$(sekunden); senden=$(verbinden A "$leer_port" "$freigabe_code"); b=$(sekunden); s1+=("$(dauer "$a" "$b")")
  kill "$leer_pid"; wait "$leer_pid" 2>/dev/null || true; leer_pid=
  echo "Lauf $i: rsync ${r1[-1]} s / ${r2[-1]} s; ostrel ${o1[-1]} s ($erst) / ${o2[-1]} s ($zweit); senden ${s1[-1]} s ($senden)" >&2
done

# Same files, same times.
for ziel in B C; do
  if ! diff -r "$quelle" "$arbeit/$ziel/Dokumente/OstrelPruefbuch" > /dev/null; then
    echo "Abweichung zwischen Quelle und $ziel!" >&2
    exit 1
  fi
done
r1m=$(median "${r1[@]}"); r2m=$(median "${r2[@]}"); o1m=$(median "${o1[@]}"); o2m=$(median "${o2[@]}"); s1m=$(median "${s1[@]}")
printf '\n%-30s %14s %18s\n' "Programm" "erster Lauf" "nichts zu tun"
printf '%-30s %12s s %16s s\n' "rsync -a" "$r1m" "$r2m"
printf '%-30s %12s s %16s s\n' "ostrel abgleich (empfangen)" "$o1m" "$o2m"
printf '%-30s %12s s\n' "ostrel abgleich (senden)" "$s1m"
python3 -c 'import sys; print(f"\nVerhältnis ostrel/rsync im ersten Lauf: {float(sys.argv[1]) / float(sys.argv[2]):.2f} (Ziel: höchstens 3), zweiter Lauf {sys.argv[3]} s (Ziel: unter 0.5 s); senden/rsync {float(sys.argv[4]) / float(sys.argv[2]):.2f}")' "$o1m" "$r1m" "$o2m" "$s1m"
echo "Datenordner: $(find "$quelle" -type f | wc -l) Dateien, $(du -sm "$quelle" | cut -f1) MB, $laeufe Läufe, Seitencache vorgewärmt"
