#include "bilddateien.h"

#include "domain/dokument_grenzen.h"
#include "util/atomare_datei.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace ostrel::pdf {

namespace {

std::optional<Bilddatei> leseBilddatei(const QString &pfad)
{
    const QFileInfo info(pfad);
    if (pfad.isEmpty() || info.isSymLink() || !info.isFile())
        return std::nullopt;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw DateiFehler(QStringLiteral("Das Bild %1 lässt sich nicht lesen.").arg(QDir::toNativeSeparators(pfad)));
    // The size is checked on the open file and the read is bounded as well, so a file that grows
    // meanwhile is not read past the limit either.
    constexpr qint64 grenze = dokument_grenzen::hoechsteBildGroesse;
    Bilddatei ergebnis;
    if (datei.size() <= grenze)
        ergebnis.bytes = datei.read(grenze + 1);
    if (ergebnis.bytes.size() > grenze || datei.size() > grenze) {
        ergebnis.bytes.clear();
        ergebnis.zuGross = true;
    }
    return ergebnis;
}

} // namespace

QString ohneBildHinweis(const Bilddatei &datei)
{
    if (datei.zuGross)
        return QStringLiteral("Das Bild dieser Anlage ist größer als %1 MB und wird nicht gedruckt.")
            .arg(dokument_grenzen::hoechsteBildGroesse / (1024 * 1024));
    return QStringLiteral("Das Bild dieser Anlage lässt sich nicht darstellen.");
}

std::vector<std::optional<Bilddatei>> leseBilddateien(const QStringList &pfade)
{
    std::map<QString, std::optional<Bilddatei>> gelesen;
    std::vector<std::optional<Bilddatei>> ergebnis;
    ergebnis.reserve(std::size_t(pfade.size()));
    for (const QString &pfad : pfade) {
        auto it = gelesen.find(pfad);
        if (it == gelesen.end())
            it = gelesen.emplace(pfad, leseBilddatei(pfad)).first;
        ergebnis.push_back(it->second);
    }
    return ergebnis;
}

PdfBildPtr BildTafel::bild(const QByteArray &bytes, int maxKante)
{
    for (const Eintrag &e : m_eintraege) {
        // Bytes read from one file share their buffer, which spares comparing them.
        const bool gleich = (e.bytes.constData() == bytes.constData() && e.bytes.size() == bytes.size()) || e.bytes == bytes;
        if (e.maxKante == maxKante && gleich)
            return e.bild;
    }
    PdfBildPtr neu = PdfBild::ausBytes(bytes, maxKante);
    m_eintraege.push_back({bytes, maxKante, neu});
    return neu;
}

} // namespace ostrel::pdf
