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

// Makes the written ".tmp" ready for its batch: flushed where the batch cannot flush it,
// closed, and carrying the sender's time.
void fertigstellen(QFile &temporaer, qint64 geaendertMs)
{
    if constexpr (!dateisystemAufEinmalSicherbar)
        bringeAufPlatte(temporaer);
    temporaer.close();
    if (!SyncDateien::setzeAenderungszeit(temporaer.fileName(), geaendertMs))
        throw DateiFehler(
            QStringLiteral("Die Zeit der Datei %1 lässt sich nicht setzen.").arg(QDir::toNativeSeparators(temporaer.fileName())));
}

void schreibeTemporaer(const QString &ordner, const QString &ziel, QByteArrayView inhalt, qint64 geaendertMs)
{
    const std::unique_ptr<QFile> datei = SyncDateien::oeffneTemporaer(ordner, ziel);
    QFile &temporaer = *datei;
    schreibeGanz(temporaer, inhalt);
    fertigstellen(temporaer, geaendertMs);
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
    aufnehmen(name, ziel, [&] { schreibeTemporaer(m_ordner, ziel, inhalt, geaendertMs); });
}

void EmpfangsStapel::uebernehmen(const QString &name, const QString &ziel, std::unique_ptr<QFile> temporaer, qint64 geaendertMs)
{
    aufnehmen(name, ziel, [&] { fertigstellen(*temporaer, geaendertMs); });
}

void EmpfangsStapel::aufnehmen(const QString &name, const QString &ziel, const std::function<void()> &schreiben)
{
    if (!SyncDateien::bleibtImOrdner(m_ordner, ziel)) {
        QFile::remove(temporaerZu(ziel));
        return;
    }
    try {
        schreiben();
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
