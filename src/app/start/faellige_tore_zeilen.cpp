#include "faellige_tore_zeilen.h"

#include "data/faellige_tore.h"
#include "util/anzahl_text.h"

#include <QVariantMap>

#include <map>

namespace ostrel {

namespace {

QString tag(QDate datum)
{
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

QString ueberschrift(const FaelligesTor &t)
{
    const QString betreiber = t.betreiber.isEmpty() ? QStringLiteral("Ohne Betreiber") : t.betreiber;
    return t.betriebsort.isEmpty() ? betreiber : betreiber + QStringLiteral(" · ") + t.betriebsort;
}

} // namespace

Faelligkeit faelligkeit(const std::vector<DokumentEintrag> &eintraege, QDate heute, int monate)
{
    Faelligkeit f;
    f.bis = heute.addDays(faelligVorschauTage);
    const FaelligeTore::Ergebnis ergebnis = FaelligeTore::bis(eintraege, f.bis, heute, monate);
    f.tore.reserve(ergebnis.tore.size());
    for (const FaelligeTore::Tor &t : ergebnis.tore) {
        const DokumentEintrag &e = *t.neuestes;
        f.tore.push_back({e.id, e.formular, e.titel, e.betreiber, e.betriebsort, t.faelligAm, t.zuletztGeprueft, t.ueberfaellig});
        f.ueberfaellig += t.ueberfaellig ? 1 : 0;
    }
    return f;
}

QString faelligText(const Faelligkeit &f)
{
    if (f.tore.empty())
        return QString();
    return QStringLiteral("Fällig bis %1: %2, davon %3 überfällig")
        .arg(tag(f.bis), mitAnzahl(qsizetype(f.tore.size()), QStringLiteral("%1 Tor"), QStringLiteral("%1 Tore")))
        .arg(f.ueberfaellig);
}

QVariantList faelligZeilen(const Faelligkeit &f)
{
    // The groups in the order their first door is due, each door under its group.
    std::vector<QString> reihe;
    std::map<QString, std::vector<const FaelligesTor *>> gruppen;
    for (const FaelligesTor &t : f.tore) {
        const QString kopf = ueberschrift(t);
        auto &tore = gruppen[kopf];
        if (tore.empty())
            reihe.push_back(kopf);
        tore.push_back(&t);
    }
    QVariantList zeilen;
    for (const QString &kopf : reihe) {
        zeilen << QVariantMap{{QStringLiteral("art"), QStringLiteral("gruppe")}, {QStringLiteral("titel"), kopf}};
        for (const FaelligesTor *t : gruppen[kopf]) {
            const QString wann = t->ueberfaellig ? QStringLiteral("Überfällig seit %1").arg(tag(t->faelligAm))
                                                 : QStringLiteral("Fällig am %1").arg(tag(t->faelligAm));
            zeilen << QVariantMap{
                {QStringLiteral("art"), QStringLiteral("tor")},
                {QStringLiteral("id"), t->id},
                {QStringLiteral("titel"), t->titel.isEmpty() ? QStringLiteral("Ohne Bezeichnung") : t->titel},
                {QStringLiteral("zeile"),
                 QStringLiteral("%1 · zuletzt geprüft am %2 · %3")
                     .arg(wann, tag(t->zuletztGeprueft), formular::kurzname(t->formular))},
                {QStringLiteral("ueberfaellig"), t->ueberfaellig},
            };
        }
    }
    return zeilen;
}

} // namespace ostrel
