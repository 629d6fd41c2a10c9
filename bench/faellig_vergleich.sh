#!/bin/bash
# `ostrel faellig` against `ostrel liste` on 25,000 reports and 25,000 logbooks, warm index: both
# read the same listing, the due list only adds the doors' grouping and sorting on top.
#
#   cmake --build --preset release && bench/faellig_vergleich.sh [build/release/src/cli/ostrel] [LAEUFE]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/gemeinsam.sh
OSTREL=$(realpath "${1:-build/release/src/cli/ostrel}")
LAEUFE=${2:-5}
ostrel_pruefen "$OSTREL"

ARBEIT=$(mktemp -d)
trap 'rm -rf "$ARBEIT"' EXIT
export OSTREL_DOKUMENTE=$ARBEIT/dok OSTREL_APPDATEN=$ARBEIT/app OSTREL_TEMP=$ARBEIT/tmp
"$OSTREL" neu protokoll >/dev/null
"$OSTREL" neu pruefbuch >/dev/null

# The two files the tool wrote are the patterns; each copy gets a door and dates. Two reports in a
# row are last year's and this year's of the same door; logbooks hold one to three entries.
python3 - "$OSTREL_DOKUMENTE/OstrelPruefbuch" <<'PY'
import json, os, sys, glob, datetime
wurzel = sys.argv[1]
bericht = json.load(open(glob.glob(wurzel + '/protokolle/*.json')[0]))
buch = json.load(open(glob.glob(wurzel + '/pruefungen/*.json')[0]))
heute = datetime.date.today()
def tag(i):
    return (heute - datetime.timedelta(days=300 + i % 500)).isoformat() + 'T09:00:00.000'
for i in range(25000):
    tor = i // 2
    d = dict(bericht, id='r%05d' % i, tor_nr=str(tor % 40), betreiber_name='Betreiber %d' % (tor // 40),
             betreiber_strasse='Straße %d' % (tor % 7), betreiber_ort='Münster', datum=tag(i + 365 * (i % 2)))
    json.dump(d, open('%s/protokolle/r%05d.json' % (wurzel, i), 'w'), ensure_ascii=False)
    b = dict(buch, id='b%05d' % i, betreiber='Firma %d' % (i // 40), betriebsort='Halle %d' % (i % 9))
    b['anlage'] = dict(buch['anlage'], bezeichnung='Tor %d' % (i % 40))
    b['pruefnachweise'] = [dict(buch['pruefnachweise'][0], datum=tag(i + k)) for k in range(1 + i % 3)]
    json.dump(b, open('%s/pruefungen/b%05d.json' % (wurzel, i), 'w'), ensure_ascii=False)
PY
"$OSTREL" liste >/dev/null # builds the index

zeit() { local a e; a=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(( (e - a) / 1000000 )); }
liste=() faellig=()
for _ in $(seq "$LAEUFE"); do
  liste+=("$(zeit "$OSTREL" liste)")
  faellig+=("$(zeit "$OSTREL" faellig --bis 2100-01-01)")
done
echo "ostrel liste:   $(median "${liste[@]}") ms (Median aus $LAEUFE)"
echo "ostrel faellig: $(median "${faellig[@]}") ms, $("$OSTREL" faellig --bis 2100-01-01 2>/dev/null | wc -l) Tore"
awk -v a="$(median "${faellig[@]}")" -v b="$(median "${liste[@]}")" 'BEGIN { printf "faellig / liste = %.2f\n", a / b }'
