#include "empfangs_stapel.h"

#include "sync/sync_dateien.h"
#include "util/atomare_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ostrel {

namespace {

QString temporaerZu(const QString &ziel)
{
    return ziel + QStringLiteral(".tmp");
}

// The ".tmp" of a target, created afresh: a leftover one, or a link of that name, goes first, so
// writing never follows it.
void schreibeTemporaer(const QString &ziel, QByteArrayView inhalt, qint64 geaendertMs)
{
    const QString ordner = QFileInfo(ziel).absolutePath();
    if (!QDir().mkpath(ordner))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(ordner)));
    const QString temporaer = temporaerZu(ziel);
    QFile::remove(temporaer);
    QFile datei(temporaer);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2")
                              .arg(QDir::toNativeSeparators(temporaer), datei.errorString()));
    schreibeGanz(datei, inhalt);
    if constexpr (!dateisystemAufEinmalSicherbar)
        bringeAufPlatte(datei);
    datei.close();
    if (!SyncDateien::setzeAenderungszeit(temporaer, geaendertMs))
        throw DateiFehler(QStringLiteral("Die Zeit der Datei %1 lässt sich nicht setzen.").arg(QDir::toNativeSeparators(temporaer)));
}

} // namespace

EmpfangsStapel::EmpfangsStapel(QString ordner) : m_ordner(std::move(ordner)) {}

EmpfangsStapel::~EmpfangsStapel()
{
    // A batch dropped without its end leaves nothing behind.
    for (const Datei &datei : m_dateien)
        QFile::remove(temporaerZu(datei.ziel));
}

void EmpfangsStapel::vormerken(const QString &name, const QString &ziel, QByteArrayView inhalt, qint64 geaendertMs)
{
    if (!SyncDateien::bleibtImOrdner(m_ordner, ziel))
        return;
    try {
        schreibeTemporaer(ziel, inhalt, geaendertMs);
    } catch (const DateiFehler &fehler) {
        QFile::remove(temporaerZu(ziel));
        merkeFehler(fehler.meldung());
        return;
    }
    const std::lock_guard sperre(m_sperre);
    m_dateien.push_back(Datei{name, ziel});
}

EmpfangsStapel::Ergebnis EmpfangsStapel::abschliessen()
{
    std::vector<Datei> dateien;
    Ergebnis ergebnis;
    {
        const std::lock_guard sperre(m_sperre);
        dateien.swap(m_dateien);
        ergebnis.fehler = std::exchange(m_fehler, std::nullopt);
    }
    if (dateien.empty())
        return ergebnis;
    // Workers finish in any order; the report lists the files by name, as the catalogue does.
    std::sort(dateien.begin(), dateien.end(), [](const Datei &a, const Datei &b) { return a.name < b.name; });
    auto merke = [&ergebnis](const DateiFehler &fehler) {
        if (!ergebnis.fehler)
            ergebnis.fehler = fehler.meldung();
    };
    if constexpr (dateisystemAufEinmalSicherbar) {
        try {
            sichereDateisystem(m_ordner);
        } catch (const DateiFehler &fehler) {
            // Contents that may not be on the disk never get a final name.
            for (const Datei &datei : dateien)
                QFile::remove(temporaerZu(datei.ziel));
            merke(fehler);
            return ergebnis;
        }
    }
    for (const Datei &datei : dateien) {
        try {
            if constexpr (dateisystemAufEinmalSicherbar)
                benenneUm(temporaerZu(datei.ziel), datei.ziel);
            else
                ersetzeAtomar(temporaerZu(datei.ziel), datei.ziel);
            ergebnis.abgelegt << datei.name;
        } catch (const DateiFehler &fehler) {
            QFile::remove(temporaerZu(datei.ziel));
            merke(fehler);
        }
    }
    if constexpr (dateisystemAufEinmalSicherbar) {
        // The files are in place; should this flush fail, a power cut could only undo renames,
        // and the next sync would fetch those files again.
        try {
            sichereDateisystem(m_ordner);
        } catch (const DateiFehler &fehler) {
            merke(fehler);
        }
    }
    return ergebnis;
}

void EmpfangsStapel::merkeFehler(const QString &text)
{
    const std::lock_guard sperre(m_sperre);
    if (!m_fehler)
        m_fehler = text;
}

} // namespace ostrel
