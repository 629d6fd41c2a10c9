// The listing index's bytes. A return to the home screen decodes the whole index of tens of
// thousands of entries, so the format is read straight from the bytes: fixed-width little-endian
// numbers and UTF-8 texts with their length ahead. Texts that repeat across documents (operators,
// sites, makers, inspectors, series) stand once in a table and are shared by every entry that
// names them; file names, ids and titles, which hardly ever repeat, stand in place.

#include "listen_index.h"

#include "domain/dokument_grenzen.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringEncoder>
#include <QtEndian>

#include <cstring>

namespace ostrel::ListenIndex {

namespace {

constexpr quint32 kennzeichen = 0x494c534f; // "OSLI"
// Raised whenever the layout or the meaning of an entry's values changes: an index of another
// version is then rebuilt rather than misread.
constexpr quint32 formatVersion = 3;
constexpr auto pruefsummenArt = QCryptographicHash::Md5;
constexpr qsizetype pruefsummenLaenge = 16;
constexpr qint64 mikrosJeTag = 86'400'000'000;
// A logbook with more inspections than a document may hold is listed as damaged, without its
// inspectors: a larger count is damage of the index. Index and documents share the one limit, so
// the index never holds what it would refuse to read back.
constexpr quint32 hoechstePrueferZahl = quint32(dokument_grenzen::hoechstePruefnachweise);

// A time without a date (a document that never had one) stands as its kind alone.
enum class Zeitart : quint8 { keine, lokal, utc };

QByteArray pruefsumme(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, pruefsummenArt);
}

class Schreiber {
public:
    explicit Schreiber(qsizetype erwartet) { m_bytes.reserve(erwartet); }

    template <typename Zahl>
    void zahl(Zahl wert)
    {
        const Zahl le = qToLittleEndian(wert);
        m_bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
    }

    // Encoded straight into the bytes: a UTF-8 copy of every text first would cost an allocation
    // each.
    void text(QStringView t)
    {
        const qsizetype laengeStelle = m_bytes.size();
        zahl(quint32(0));
        const qsizetype anfang = m_bytes.size();
        m_bytes.resize(anfang + m_utf8.requiredSpace(t.size()));
        const char *ende = m_utf8.appendToBuffer(m_bytes.data() + anfang, t);
        m_bytes.resize(ende - m_bytes.constData());
        const quint32 laenge = qToLittleEndian(quint32(m_bytes.size() - anfang));
        std::memcpy(m_bytes.data() + laengeStelle, &laenge, sizeof laenge);
    }

    void zeit(const Zeitpunkt &z)
    {
        zahl(quint8(!z.isValid() ? Zeitart::keine : z.istUtc() ? Zeitart::utc : Zeitart::lokal));
        if (z.isValid()) {
            zahl(qint64(z.datum().toJulianDay()));
            zahl(z.mikrosDesTages());
        }
    }

    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// Every repeating text once, by number.
class TextTabelle {
public:
    quint32 nummer(const QString &text)
    {
        const auto it = m_nummern.constFind(text);
        if (it != m_nummern.cend())
            return *it;
        const quint32 n = quint32(m_texte.size());
        m_nummern.insert(text, n);
        m_texte << text;
        return n;
    }
    const QStringList &texte() const { return m_texte; }

private:
    QHash<QString, quint32> m_nummern;
    QStringList m_texte;
};

void schreibeEintrag(Schreiber &s, TextTabelle &tabelle, const DokumentEintrag &e)
{
    const auto geteilt = [&](const QString &text) { s.zahl(tabelle.nummer(text)); };
    s.zahl(quint8(e.formular == Formular::pruefbuch));
    s.text(e.id);
    s.text(e.titel);
    geteilt(e.betreiber);
    geteilt(e.betriebsort);
    s.zeit(e.geaendertAm);
    s.zeit(e.erstelltAm);
    s.zahl(qint32(e.offen));
    s.zahl(qint32(e.zuPruefen));
    s.zahl(quint8(e.gruppeId.has_value() | (e.gruppeName.has_value() << 1)));
    geteilt(e.gruppeId.value_or(QString()));
    geteilt(e.gruppeName.value_or(QString()));
    geteilt(e.hersteller);
    geteilt(e.antriebHersteller);
    geteilt(e.typ);
    s.zahl(quint32(e.pruefer.size()));
    for (const QString &name : e.pruefer)
        geteilt(name);
    geteilt(e.tor);
    s.zahl(qint64(e.zuletztGeprueft ? e.zuletztGeprueft->toJulianDay() : 0));
}

// Reads against the bytes in place; every length, number and count is checked, so that a damaged
// index that slipped past the checksum still cannot reach outside the bytes or the table.
class Leser {
public:
    explicit Leser(QByteArrayView bytes) : m_zeiger(bytes.data()), m_ende(bytes.data() + bytes.size()) {}

    bool ok() const { return m_ok; }
    bool amEnde() const { return m_zeiger == m_ende; }
    qsizetype rest() const { return m_ende - m_zeiger; }

    template <typename Zahl>
    Zahl zahl()
    {
        Zahl wert{};
        if (!genug(sizeof wert))
            return wert;
        std::memcpy(&wert, m_zeiger, sizeof wert);
        m_zeiger += sizeof wert;
        return qFromLittleEndian(wert);
    }

    QString text()
    {
        const quint32 laenge = zahl<quint32>();
        if (!genug(laenge))
            return {};
        const QString t = QString::fromUtf8(m_zeiger, qsizetype(laenge));
        m_zeiger += laenge;
        return t;
    }

    void tabelleLesen()
    {
        const quint32 anzahl = zahl<quint32>();
        // Every text takes at least its length's four bytes.
        if (anzahl > quint64(rest()) / 4) {
            m_ok = false;
            return;
        }
        m_tabelle.reserve(anzahl);
        for (quint32 i = 0; i < anzahl && m_ok; ++i)
            m_tabelle << text();
    }

    QString geteilt()
    {
        const quint32 n = zahl<quint32>();
        if (n >= quint32(m_tabelle.size())) {
            m_ok = false;
            return {};
        }
        return m_tabelle[qsizetype(n)];
    }

    Zeitpunkt zeit()
    {
        const quint8 art = zahl<quint8>();
        if (art == quint8(Zeitart::keine))
            return {};
        const QDate datum = QDate::fromJulianDay(zahl<qint64>());
        const qint64 mikros = zahl<qint64>();
        if (art > quint8(Zeitart::utc) || !datum.isValid() || mikros < 0 || mikros >= mikrosJeTag) {
            m_ok = false;
            return {};
        }
        return Zeitpunkt(datum, mikros, art == quint8(Zeitart::utc));
    }

    DokumentEintrag eintrag(const QString &datei)
    {
        DokumentEintrag e;
        const quint8 form = zahl<quint8>();
        m_ok = m_ok && form <= 1;
        e.formular = form ? Formular::pruefbuch : Formular::protokoll;
        e.id = text();
        e.titel = text();
        e.betreiber = geteilt();
        e.betriebsort = geteilt();
        e.geaendertAm = zeit();
        e.erstelltAm = zeit();
        e.offen = zahl<qint32>();
        e.zuPruefen = zahl<qint32>();
        const quint8 gruppe = zahl<quint8>();
        m_ok = m_ok && gruppe <= 3;
        QString gruppeId = geteilt();
        QString gruppeName = geteilt();
        if (gruppe & 1)
            e.gruppeId = std::move(gruppeId);
        if (gruppe & 2)
            e.gruppeName = std::move(gruppeName);
        e.hersteller = geteilt();
        e.antriebHersteller = geteilt();
        e.typ = geteilt();
        const quint32 anzahl = zahl<quint32>();
        m_ok = m_ok && anzahl <= hoechstePrueferZahl;
        for (quint32 i = 0; i < anzahl && m_ok; ++i)
            e.pruefer << geteilt();
        e.tor = geteilt();
        // Day 0 of the Julian count lies in 4713 BC: no inspection was ever dated so.
        const qint64 tag = zahl<qint64>();
        if (tag != 0)
            e.zuletztGeprueft = QDate::fromJulianDay(tag);
        e.datei = datei;
        return e;
    }

private:
    bool genug(quint64 laenge)
    {
        if (!m_ok || laenge > quint64(m_ende - m_zeiger)) {
            m_ok = false;
            m_zeiger = m_ende;
        }
        return m_ok;
    }

    const char *m_zeiger;
    const char *m_ende;
    bool m_ok = true;
    QStringList m_tabelle;
};

} // namespace

QByteArray kodieren(const Inhalt &inhalt)
{
    // The places and entries first, so that the table is complete before it is written ahead of
    // them.
    TextTabelle tabelle;
    Schreiber koerper(qsizetype(inhalt.plaetze.size()) * 200);
    koerper.zahl(quint32(inhalt.plaetze.size()));
    for (const Platz &p : inhalt.plaetze) {
        koerper.text(p.name);
        koerper.zahl(p.stand.kennung);
        koerper.zahl(p.stand.groesse);
        koerper.zahl(p.stand.geaendertNs);
        koerper.zahl(p.stand.statusNs);
        koerper.zahl(quint8(p.eintrag.has_value()));
        if (p.eintrag)
            schreibeEintrag(koerper, tabelle, inhalt.eintraege.at(*p.eintrag));
    }

    Schreiber kopf(koerper.bytes().size() + 4096);
    kopf.zahl(kennzeichen);
    kopf.zahl(formatVersion);
    kopf.text(inhalt.ordner);
    kopf.zahl(inhalt.gesehenNs);
    kopf.zahl(quint32(tabelle.texte().size()));
    for (const QString &text : tabelle.texte())
        kopf.text(text);
    QByteArray &bytes = kopf.bytes();
    bytes += koerper.bytes();
    bytes += pruefsumme(bytes);
    return std::move(bytes);
}

std::optional<Inhalt> dekodieren(QByteArrayView bytes, const QString &ordner)
{
    if (bytes.size() < pruefsummenLaenge)
        return std::nullopt;
    const QByteArrayView nutzdaten = bytes.first(bytes.size() - pruefsummenLaenge);
    if (pruefsumme(nutzdaten) != bytes.last(pruefsummenLaenge))
        return std::nullopt;

    Leser leser(nutzdaten);
    if (leser.zahl<quint32>() != kennzeichen || leser.zahl<quint32>() != formatVersion || leser.text() != ordner)
        return std::nullopt;
    Inhalt inhalt{.ordner = ordner, .gesehenNs = leser.zahl<qint64>(), .plaetze = {}, .eintraege = {}};
    leser.tabelleLesen();

    const quint32 anzahl = leser.zahl<quint32>();
    // A place takes at least its name's length, its stand and its flag.
    if (!leser.ok() || anzahl > quint64(leser.rest()) / 37)
        return std::nullopt;
    inhalt.plaetze.reserve(anzahl);
    inhalt.eintraege.reserve(anzahl);
    for (quint32 i = 0; i < anzahl && leser.ok(); ++i) {
        Platz p;
        p.name = leser.text();
        p.stand.kennung = leser.zahl<quint64>();
        p.stand.groesse = leser.zahl<qint64>();
        p.stand.geaendertNs = leser.zahl<qint64>();
        p.stand.statusNs = leser.zahl<qint64>();
        const quint8 lesbar = leser.zahl<quint8>();
        if (lesbar > 1)
            return std::nullopt;
        if (lesbar) {
            p.eintrag = inhalt.eintraege.size();
            inhalt.eintraege.push_back(leser.eintrag(p.name));
        }
        inhalt.plaetze.push_back(std::move(p));
    }
    if (!leser.ok() || !leser.amEnde())
        return std::nullopt;
    return inhalt;
}

} // namespace ostrel::ListenIndex
