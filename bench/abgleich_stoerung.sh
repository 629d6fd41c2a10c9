#!/usr/bin/env bash
# The device sync on a hostile network, over loopback: an honest `ostrel abgleich verbinden` of
# 200 files into an empty folder, once undisturbed and once while 70 sockets trickle header bytes
# (one every 5 s) and one socket trickles an unauthenticated pairing body (one byte every 10 s);
# target: the disturbed run within 2x of the undisturbed one. Then the client's peak memory while
# it receives one 1 GB file; target: under 100 MB.
#
# Aufruf: bench/abgleich_stoerung.sh [PFAD/ZU/ostrel]
#   Vorgabe für ostrel: build/release/src/cli/ostrel (Release bauen:
#   cmake --preset release && cmake --build --preset release --target ostrel)
# Umgebung: LAEUFE (Vorgabe 3), GROSS_MB (Vorgabe 1024), ARBEIT (Arbeitsordner, Vorgabe ein neuer
#   unter /tmp), BEHALTEN=1 lässt ihn stehen.
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${1:-$wurzel/build/release/src/cli/ostrel}
laeufe=${LAEUFE:-3}
gross_mb=${GROSS_MB:-1024}

source "$wurzel/bench/gemeinsam.sh"
pakete_pruefen python3 time
ostrel_pruefen "$ostrel"

arbeit=${ARBEIT:-$(mktemp -d /tmp/ostrel_abgleich_stoerung.XXXXXX)}
freigabe_pid=
stoerer_pid=
aufraeumen() {
  [ -z "$stoerer_pid" ] || kill "$stoerer_pid" 2>/dev/null || true
  [ -z "$freigabe_pid" ] || kill "$freigabe_pid" 2>/dev/null || true
  [ "${BEHALTEN:-0}" = 1 ] || rm -rf "$arbeit"
}
trap aufraeumen EXIT
export OSTREL_SYNC_BROADCAST=127.0.0.1 OSTREL_SYNC_UDP_PORT=0

# Shares the data folder below $1 on a free port; sets $port and $code.
freigeben() {
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  OSTREL_DOKUMENTE=$1/Dokumente OSTREL_APPDATEN=$1/App OSTREL_SYNC_HTTP_PORT=$port \
    "$ostrel" abgleich freigeben >"$1/freigabe.log" 2>&1 &
  freigabe_pid=$!
  for _ in $(seq 100); do
    code=$(sed -n 's/^Kopplungscode: //p' "$1/freigabe.log")
    [ -n "$code" ] && return
    sleep 0.1
  done
  echo "Die Freigabe startet nicht:" >&2; cat "$1/freigabe.log" >&2; exit 1
}

# One honest run into a fresh folder; prints "SEKUNDEN KB".
verbinden() {
  local b=$arbeit/B.$RANDOM$RANDOM
  mkdir -p "$b"
  OSTREL_DOKUMENTE=$b/Dokumente OSTREL_APPDATEN=$b/App /usr/bin/time -f "%e %M" -o "$b/zeit" \
    "$ostrel" abgleich verbinden "127.0.0.1:$port" --code "$code" >"$b/aus" 2>/dev/null || { cat "$b/aus" >&2; exit 1; }
  grep -q "Dateien empfangen" "$b/aus" || { cat "$b/aus" >&2; exit 1; }
  cat "$b/zeit"
  rm -rf "$b"
}

a=$arbeit/A
mkdir -p "$a/Dokumente/OstrelPruefbuch"
python3 - "$a/Dokumente/OstrelPruefbuch" <<'PY'
import os, random, sys
zufall = random.Random(7)
for i in range(200):
    ordner = os.path.join(sys.argv[1], "fotos", f"d{i // 10}")
    os.makedirs(ordner, exist_ok=True)
    with open(os.path.join(ordner, f"f{i}.jpg"), "wb") as f:
        f.write(os.urandom(zufall.randrange(100 * 1024, 300 * 1024)))
PY
freigeben "$a"

ruhig=()
for _ in $(seq "$laeufe"); do read -r s _ < <(verbinden); ruhig+=("$s"); done

# 70 sockets that send one header byte every 5 s and one that sends a pairing body a byte every
# 10 s; the body declares a length the sharing side accepts, so it stays open rather than being
# refused at its headers. Each socket opens again when the sharing cuts it.
python3 - "$port" <<'PY' &
import socket, sys, time
port = int(sys.argv[1])
def oeffne(anfang):
    s = socket.socket()
    s.connect(("127.0.0.1", port))
    s.sendall(anfang)
    return s
kopf = [None] * 70
koerper = None
naechster_kopf = naechster_koerper = 0.0
while True:
    jetzt = time.monotonic()
    if jetzt >= naechster_kopf:
        for i in range(70):
            try:
                if kopf[i] is None:
                    kopf[i] = oeffne(b"G")
                else:
                    kopf[i].sendall(b"E")
            except OSError:
                kopf[i] = None
        naechster_kopf = jetzt + 5
    if jetzt >= naechster_koerper:
        try:
            if koerper is None:
                koerper = oeffne(b"POST /koppeln HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{")
            else:
                koerper.sendall(b" ")
        except OSError:
            koerper = None
        naechster_koerper = jetzt + 10
    time.sleep(0.2)
PY
stoerer_pid=$!
sleep 2
gestoert=()
for _ in $(seq "$laeufe"); do read -r s _ < <(verbinden); gestoert+=("$s"); done
kill "$stoerer_pid"; stoerer_pid=

echo "200 Dateien, ungestört:  ${ruhig[*]} s (Median $(median "${ruhig[@]}") s)"
echo "200 Dateien, gestört:    ${gestoert[*]} s (Median $(median "${gestoert[@]}") s)"

kill "$freigabe_pid"; wait "$freigabe_pid" 2>/dev/null || true; freigabe_pid=
rm -rf "$a/Dokumente/OstrelPruefbuch/fotos"
mkdir -p "$a/Dokumente/OstrelPruefbuch/gross"
head -c "$((gross_mb * 1024 * 1024))" /dev/urandom >"$a/Dokumente/OstrelPruefbuch/gross/film.bin"
freigeben "$a"
speicher=()
for _ in $(seq "$laeufe"); do read -r s kb < <(verbinden); speicher+=("$kb"); echo "  ${gross_mb} MB empfangen in $s s, Spitze $kb KB" >&2; done
echo "Eine Datei von ${gross_mb} MB: Spitzenspeicher des Clients ${speicher[*]} KB (höchstens $(hoechstens "${speicher[@]}") KB)"
