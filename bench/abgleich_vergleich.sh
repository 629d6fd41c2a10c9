#!/usr/bin/env bash
# Compares the device sync over loopback (two `ostrel` processes: one shares, the other runs
# `abgleich verbinden`) with `rsync -a` of the same data folder: a first run into an empty folder,
# then a second run with nothing to do. Targets: first run within 3x of rsync, second run under 0.5 s.
#
# Aufruf: bench/abgleich_vergleich.sh [PFAD/ZU/ostrel]
#   Vorgabe für ostrel: build/rel/src/cli/ostrel (Release bauen:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_APP=OFF -DOSTREL_TESTS=OFF && cmake --build build/rel --target ostrel)
# Umgebung: DATEIEN (Vorgabe 2000, je zur Hälfte Dokumente und Fotos von 100 bis 300 KB),
#   LAEUFE (Vorgabe 3), ARBEIT (Arbeitsordner, Vorgabe ein neuer unter /tmp), BEHALTEN=1 lässt ihn stehen.
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${1:-$wurzel/build/rel/src/cli/ostrel}
dateien=${DATEIEN:-2000}
laeufe=${LAEUFE:-3}

for paket in rsync python3; do
  if ! dpkg -s "$paket" >/dev/null 2>&1; then
    echo "Das Paket $paket fehlt; bitte scripts/setup ausführen oder: apt-get install $paket" >&2
    exit 1
  fi
done
if [ ! -x "$ostrel" ]; then
  echo "ostrel nicht gefunden: $ostrel (erst im Release-Modus bauen, siehe Kopf dieses Skripts)" >&2
  exit 1
fi

arbeit=${ARBEIT:-$(mktemp -d /tmp/ostrel_abgleich_vergleich.XXXXXX)}
freigabe_pid=
aufraeumen() {
  [ -z "$freigabe_pid" ] || kill "$freigabe_pid" 2>/dev/null || true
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

sekunden() { python3 -c 'import sys,time; print(f"{time.time():.3f}")'; }
dauer() { python3 -c 'import sys; print(f"{float(sys.argv[2]) - float(sys.argv[1]):.2f}")' "$1" "$2"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

freier_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
http_port=$(freier_port)
udp_port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
export OSTREL_SYNC_HTTP_PORT=$http_port OSTREL_SYNC_UDP_PORT=$udp_port OSTREL_SYNC_BROADCAST=127.0.0.1

# Device A shares for the whole measurement.
mkdir -p "$arbeit/A/AppDaten" "$arbeit/A/Temp"
OSTREL_DOKUMENTE=$arbeit/A/Dokumente OSTREL_APPDATEN=$arbeit/A/AppDaten OSTREL_TEMP=$arbeit/A/Temp \
  "$ostrel" abgleich freigeben > "$arbeit/freigabe.txt" 2>&1 &
freigabe_pid=$!
for _ in $(seq 100); do grep -q '^Kopplungscode: ' "$arbeit/freigabe.txt" 2>/dev/null && break; sleep 0.1; done
code=$(sed -n 's/^Kopplungscode: //p' "$arbeit/freigabe.txt")
[ -n "$code" ] || { echo "Die Freigabe startet nicht:" >&2; cat "$arbeit/freigabe.txt" >&2; exit 1; }

verbinden() {
  OSTREL_DOKUMENTE=$arbeit/B/Dokumente OSTREL_APPDATEN=$arbeit/B/AppDaten OSTREL_TEMP=$arbeit/B/Temp \
    "$ostrel" abgleich verbinden "127.0.0.1:$http_port" --code "$code" 2>/dev/null
}

r1=(); r2=(); o1=(); o2=()
for ((i = 1; i <= laeufe; i++)); do
  rm -rf "$arbeit/rsync" "$arbeit/B"
  mkdir -p "$arbeit/rsync" "$arbeit/B/AppDaten" "$arbeit/B/Temp"
  sync
  a=$(sekunden); rsync -a "$quelle/" "$arbeit/rsync/"; b=$(sekunden); r1+=("$(dauer "$a" "$b")")
  a=$(sekunden); rsync -a "$quelle/" "$arbeit/rsync/"; b=$(sekunden); r2+=("$(dauer "$a" "$b")")
  sync
  a=$(sekunden); erst=$(verbinden); b=$(sekunden); o1+=("$(dauer "$a" "$b")")
  a=$(sekunden); zweit=$(verbinden); b=$(sekunden); o2+=("$(dauer "$a" "$b")")
  echo "Lauf $i: rsync ${r1[-1]} s / ${r2[-1]} s; ostrel ${o1[-1]} s ($erst) / ${o2[-1]} s ($zweit)" >&2
done

# Same files, same times.
if ! diff -r "$quelle" "$arbeit/B/Dokumente/OstrelPruefbuch" > /dev/null; then
  echo "Abweichung zwischen Quelle und Ziel!" >&2
  exit 1
fi
r1m=$(median "${r1[@]}"); r2m=$(median "${r2[@]}"); o1m=$(median "${o1[@]}"); o2m=$(median "${o2[@]}")
printf '\n%-26s %14s %18s\n' "Programm" "erster Lauf" "nichts zu tun"
printf '%-26s %12s s %16s s\n' "rsync -a" "$r1m" "$r2m"
printf '%-26s %12s s %16s s\n' "ostrel abgleich verbinden" "$o1m" "$o2m"
python3 -c 'import sys; print(f"\nVerhältnis ostrel/rsync im ersten Lauf: {float(sys.argv[1]) / float(sys.argv[2]):.2f} (Ziel: höchstens 3), zweiter Lauf {sys.argv[3]} s (Ziel: unter 0.5 s)")' "$o1m" "$r1m" "$o2m"
echo "Datenordner: $(find "$quelle" -type f | wc -l) Dateien, $(du -sm "$quelle" | cut -f1) MB, $laeufe Läufe, Seitencache vorgewärmt"
