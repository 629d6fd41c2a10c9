#include "dokument_eintrag.h"

namespace ostrel {

DokumentEintrag DokumentEintrag::aus(const Pruefprotokoll &p)
{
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
    };
}

bool DokumentEintrag::passt(const QString &suche) const
{
    const QString s = suche.trimmed().toLower();
    if (s.isEmpty())
        return true;
    const QString heuhaufen = QStringList{titel, betreiber, betriebsort, gruppeName.value_or(QString())}
                                  .join(u' ')
                                  .toLower();
    return heuhaufen.contains(s);
}

} // namespace ostrel
