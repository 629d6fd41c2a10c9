/*
 * Reduces a report or a logbook to one flat record for lists and searches. The two aus overloads
 * copy the shown fields and count the open points, so an entry is a snapshot and has to be built
 * again after its document changes. suchtext and passt work on the entry alone.
 */
#include "dokument_eintrag.h"

#include "domain/tor.h"
#include "util/suchtext.h"

namespace ostrel {

namespace {

// One name per inspection entry, in the order of the entries. Blank and repeated names are kept,
// so the list is as long as pruefnachweise.
QStringList prueferAller(const Pruefbuch &b)
{
    QStringList namen;
    namen.reserve(qsizetype(b.pruefnachweise.size()));
    for (const Pruefnachweis &n : b.pruefnachweise)
        namen << n.pruefer.trimmed();
    return namen;
}

} // namespace

DokumentEintrag DokumentEintrag::aus(const Pruefprotokoll &p)
{
    // The initialisers must keep the member order of the struct. datei stays empty in both
    // overloads and is left to the caller.
    return DokumentEintrag{
        .formular = Formular::protokoll,
        .id = p.id,
        .titel = p.bezeichnung(),
        .betreiber = p.betreiber(),
        .betriebsort = p.betriebsort(),
        .geaendertAm = p.geaendertAm,
        .erstelltAm = p.erstelltAm,
        .offen = int(p.freigabeHindernisse().size()),
        .zuPruefen = int(p.zuPruefen.size()),
        .gruppeId = p.gruppeId,
        .gruppeName = p.gruppeName,
        .hersteller = p.hersteller.trimmed(),
        .antriebHersteller = p.antriebHersteller.trimmed(),
        .typ = p.typ.trimmed(),
        .pruefer = QStringList{p.pruefer.trimmed()},
        .tor = tor::schluessel(p),
        .zuletztGeprueft = tor::zuletztGeprueft(p),
    };
}

DokumentEintrag DokumentEintrag::aus(const Pruefbuch &b)
{
    return DokumentEintrag{
        .formular = Formular::pruefbuch,
        .id = b.id,
        .titel = b.titel(),
        .betreiber = b.betreiber.trimmed(),
        .betriebsort = b.betriebsort.trimmed(),
        .geaendertAm = b.geaendertAm,
        .erstelltAm = b.erstelltAm,
        .offen = int(b.freigabeHindernisse().size()),
        .zuPruefen = int(b.zuPruefen.size()),
        .gruppeId = b.gruppeId,
        .gruppeName = b.gruppeName,
        .hersteller = b.anlage.hersteller.trimmed(),
        .antriebHersteller = b.anlage.antrieb.hersteller.trimmed(),
        .typ = b.anlage.typ.trimmed(),
        .pruefer = prueferAller(b),
        .tor = tor::schluessel(b),
        .zuletztGeprueft = tor::zuletztGeprueft(b),
    };
}

QString DokumentEintrag::suchtext() const
{
    // Joined by blanks as the fields are shown; the fold drops the blanks, so a search may run on
    // from the operator into the site.
    return ostrel::suchtext::gefaltet(QStringList{titel, betreiber, betriebsort, gruppeName.value_or(QString())}.join(u' '));
}

bool DokumentEintrag::passt(const QString &suche) const
{
    // Both sides must be folded alike, or a capital in the search would miss. The full
    // qualification is needed because plain suchtext names the member function here.
    return ostrel::suchtext::enthaelt(suchtext(), ostrel::suchtext::gefaltet(suche));
}

} // namespace ostrel
