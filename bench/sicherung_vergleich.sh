#!/usr/bin/env bash
# Compares `ostrel sicherung` with Info-ZIP's `zip -r -q` on the same data folder of about 1 GB:
# wall time and peak memory (maximum resident set size) of each, measured with /usr/bin/time -v.
# Targets: ostrel not slower than zip, and under 100 MB of memory whatever the folder's size.
#
# Aufruf: bench/sicherung_vergleich.sh [PFAD/ZU/ostrel]
#   Vorgabe für ostrel: build/release/src/cli/ostrel (Release bauen:
#   cmake --preset release && cmake --build --preset release --target ostrel)
# Umgebung: DOKUMENTE (Vorgabe 2000 JSON-Dokumente), ZIEL_MB (Vorgabe 1024, Größe aller Fotos zusammen),
#   LAEUFE (Vorgabe 3 je Programm), ARBEIT (Arbeitsordner, Vorgabe ein neuer unter /tmp),
#   BEHALTEN=1 lässt den Arbeitsordner stehen.
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${1:-$wurzel/build/release/src/cli/ostrel}
dokumente=${DOKUMENTE:-2000}
ziel_mb=${ZIEL_MB:-1024}
laeufe=${LAEUFE:-3}

source "$wurzel/bench/gemeinsam.sh"
pakete_pruefen zip time python3
ostrel_pruefen "$ostrel"

arbeit=${ARBEIT:-$(mktemp -d /tmp/ostrel_sicherung_vergleich.XXXXXX)}
aufraeumen() { [ "${BEHALTEN:-0}" = 1 ] || rm -rf "$arbeit"; }
trap aufraeumen EXIT
daten=$arbeit/Dokumente/OstrelPruefbuch
mkdir -p "$daten" "$arbeit/AppDaten" "$arbeit/Temp"

echo "Erzeuge $dokumente Dokumente und etwa $ziel_mb MB Fotos in $daten ..." >&2
python3 - "$daten" "$dokumente" "$ziel_mb" <<'PY'
import json, os, random, sys
daten, anzahl, ziel_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
zufall = random.Random(20250305)
ids = []
for i in range(anzahl):
    dok_id = format(1_700_000_000_000_000 + i * 7919, "x")
    ids.append(dok_id)
    ordner = os.path.join(daten, "protokolle" if i % 2 else "pruefungen")
    os.makedirs(ordner, exist_ok=True)
    dokument = {
        "id": dok_id, "erstellt_am": "2025-03-05T09:07:00.000", "geaendert_am": "2025-03-05T09:12:31.125",
        "betreiber_name": f"Spedition Muster {i % 37} GmbH", "betriebsort": f"Halle {i % 12}, Tor {i % 40}",
        "anlage": {"typ": "SPU F42", "hersteller": "Hörmann", "baujahr": str(2000 + i % 24), "seriennummer": f"{zufall.randrange(10**9):09d}"},
        "zu_pruefen": [f"Federn prüfen, Tor {i}", "Laufschienen nachstellen"] * 20,
        "stammdaten_zusatz": {f"feld_{k}": f"Wert {zufall.randrange(1000)}" for k in range(40)},
    }
    with open(os.path.join(ordner, dok_id + ".json"), "w", encoding="utf-8") as f:
        json.dump(dokument, f, ensure_ascii=False, indent=2)
# Photos: incompressible like real JPEG data, 100 to 300 KB each, spread over the documents.
ziel = ziel_mb * 1024 * 1024
summe, n = 0, 0
while summe < ziel:
    dok_id = ids[n % len(ids)]
    unter = ("ausgewertet", "offen", "anlagen")[n % 3]
    name = f"typenschild_{1_741_160_000_000 + n}.jpg" if unter != "anlagen" else f"a{n}.png"
    ordner = os.path.join(daten, "fotos", dok_id, unter)
    os.makedirs(ordner, exist_ok=True)
    groesse = zufall.randrange(100 * 1024, 300 * 1024)
    kopf = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" if name.endswith(".jpg") else b"\x89PNG\r\n\x1a\n"
    with open(os.path.join(ordner, name), "wb") as f:
        f.write(kopf + os.urandom(groesse - len(kopf)))
    summe += groesse
    n += 1
for name, inhalt in (("einstellungen.json", b'{"modell":"claude"}'), ("kosten_host_0a1b2c3d.json", b"[]"),
                     ("kosten_host_0a1b2c3d.lock", b""), ("pruefungen/halb.json.tmp", b"{")):
    with open(os.path.join(daten, name), "wb") as f:
        f.write(inhalt)
print(f"{n} Fotos, {summe / 1048576:.0f} MB", file=sys.stderr)
PY

dateien=$(find "$daten" -type f | wc -l)
groesse_mb=$(du -sm "$daten" | cut -f1)
echo "Datenordner: $dateien Dateien, $groesse_mb MB" >&2
# Both programs read from the page cache, so the comparison measures packing, not the disk.
find "$daten" -type f -exec cat {} + > /dev/null

# Runs a command in a folder under /usr/bin/time -v; prints "seconds kilobytes".
messen() {
  local ordner=$1
  shift
  local bericht=$arbeit/time.txt
  sync
  (cd "$ordner" && /usr/bin/time -v -o "$bericht" "$@" > "$arbeit/ausgabe.txt")
  local wand kb
  wand=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$bericht")
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$bericht")
  python3 -c 'import sys; t=[float(x) for x in sys.argv[1].split(":")]; s=sum(v*60**i for i,v in enumerate(reversed(t))); print(f"{s:.2f} {sys.argv[2]}")' "$wand" "$kb"
}

o_zeit=(); o_kb=(); z_zeit=(); z_kb=(); n_zeit=(); n_kb=()
for ((i = 1; i <= laeufe; i++)); do
  rm -rf "$arbeit/Dokumente/OstrelPruefbuch-Sicherungen" "$arbeit/info-zip.zip"
  read -r t kb < <(messen "$arbeit" env OSTREL_DOKUMENTE="$arbeit/Dokumente" OSTREL_APPDATEN="$arbeit/AppDaten" \
                     OSTREL_TEMP="$arbeit/Temp" "$ostrel" sicherung)
  o_zeit+=("$t"); o_kb+=("$kb")
  read -r t kb < <(messen "$daten" zip -r -q "$arbeit/info-zip.zip" .)
  z_zeit+=("$t"); z_kb+=("$kb")
  # For reference: zip told to store the photos as ostrel does.
  rm -f "$arbeit/info-zip-n.zip"
  read -r t kb < <(messen "$daten" zip -r -q -n .jpg:.jpeg:.png:.JPG:.JPEG:.PNG "$arbeit/info-zip-n.zip" .)
  n_zeit+=("$t"); n_kb+=("$kb")
  echo "Lauf $i: ostrel ${o_zeit[-1]} s, ${o_kb[-1]} KB; zip ${z_zeit[-1]} s, ${z_kb[-1]} KB; zip -n ${n_zeit[-1]} s, ${n_kb[-1]} KB" >&2
done

sicherung=$(ls "$arbeit"/Dokumente/OstrelPruefbuch-Sicherungen/*.zip)
unzip -tqq "$sicherung" && echo "unzip -t: Sicherung fehlerfrei" >&2
o_med=$(median "${o_zeit[@]}"); z_med=$(median "${z_zeit[@]}")
o_max=$(hoechstens "${o_kb[@]}"); z_max=$(hoechstens "${z_kb[@]}")
n_med=$(median "${n_zeit[@]}"); n_max=$(hoechstens "${n_kb[@]}")
printf '\n%-22s %12s %16s %14s\n' "Programm" "Zeit (Median)" "Spitze Speicher" "Archiv"
printf '%-22s %10s s %13s MB %11s MB\n' "ostrel sicherung" "$o_med" "$((o_max / 1024))" "$(($(stat -c %s "$sicherung") / 1048576))"
printf '%-22s %10s s %13s MB %11s MB\n' "zip -r -q" "$z_med" "$((z_max / 1024))" "$(($(stat -c %s "$arbeit/info-zip.zip") / 1048576))"
printf '%-22s %10s s %13s MB %11s MB\n' "zip -r -q -n Bilder" "$n_med" "$((n_max / 1024))" "$(($(stat -c %s "$arbeit/info-zip-n.zip") / 1048576))"
python3 -c 'import sys; print(f"\nVerhältnis ostrel/zip: {float(sys.argv[1]) / float(sys.argv[2]):.2f} (Ziel: höchstens 1.00), ostrel/zip -n: {float(sys.argv[1]) / float(sys.argv[4]):.2f}; Spitze ostrel: {int(sys.argv[3]) / 1024:.0f} MB (Ziel: unter 100 MB)")' "$o_med" "$z_med" "$o_max" "$n_med"
echo "Datenordner: $dateien Dateien, $groesse_mb MB, $laeufe Läufe je Programm, Seitencache vorgewärmt"
