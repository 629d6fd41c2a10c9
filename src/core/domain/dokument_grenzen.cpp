/*
 * Rejects documents beyond fixed size limits with a German sentence that names what is too large.
 * pruefeDateiGroesse needs only a byte count, so it can run before a file is read; pruefeInhalt
 * works on the parsed tree, counting the listed arrays first and then measuring texts and keys.
 * The first limit exceeded ends the check by throwing ZuGross.
 */
#include "dokument_grenzen.h"

#include <QLocale>

#include <string_view>
#include <vector>

namespace ostrel::dokument_grenzen {

namespace {

const QString anfang = QStringLiteral("Das Dokument ist zu groß: ");

// Groups thousands the German way: 1200 becomes "1.200".
QString zahl(qint64 wert)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(wert);
}

struct Liste {
    std::string_view schluessel;
    std::size_t hoechstens;
    const char *name; // plural, as the sentence names the list
};

constexpr Liste listen[] = {
    {"pruefnachweise", hoechstePruefnachweise, "Prüfnachweise"},
    {"zu_pruefen", hoechsteZuPruefen, "Hinweise zum Prüfen"},
    {"anlagen", hoechsteAnlagen, "Anlagen"},
};

void pruefeListen(const Json &dokument)
{
    for (const Liste &liste : listen) {
        // A missing key or a value that is no array is not a question of size and passes here.
        // Exactly 500 entries are allowed, 501 throw.
        const auto it = dokument.find(liste.schluessel);
        if (it == dokument.end() || !it->is_array() || it->size() <= liste.hoechstens)
            continue;
        throw ZuGross(anfang
                      + QStringLiteral("Es hat %1 %2, erlaubt sind höchstens %3.")
                            .arg(zahl(qint64(it->size())), QString::fromUtf8(liste.name), zahl(qint64(liste.hoechstens))));
    }
}

[[noreturn]] void zuLangerText(std::string_view schluessel)
{
    const QString kb = QString::number(hoechsteTextLaenge / 1024);
    // A key that is itself the oversized text is not repeated in the sentence.
    if (schluessel.empty() || schluessel.size() > 64)
        throw ZuGross(anfang + QStringLiteral("Ein Text ist länger als %1 KB.").arg(kb));
    // A string_view need not end in a zero byte, so its length is passed along.
    const QString name = QString::fromUtf8(schluessel.data(), qsizetype(schluessel.size()));
    throw ZuGross(anfang + QStringLiteral("Der Text unter „%1“ ist länger als %2 KB.").arg(name, kb));
}

// Every text and key of the tree, without recursion: a deeply nested file must not exhaust the
// stack here either.
void pruefeTexte(const Json &dokument)
{
    // Points into the document instead of copying, so the tree must not change during the walk.
    struct Stelle {
        const Json *wert;
        std::string_view schluessel;
    };
    std::vector<Stelle> offen{{&dokument, std::string_view("")}};
    while (!offen.empty()) {
        // Copied before pop_back, since a reference into the vector would dangle.
        const Stelle stelle = offen.back();
        offen.pop_back();
        if (stelle.wert->is_string()) {
            if (stelle.wert->get_ref<const std::string &>().size() > hoechsteTextLaenge)
                zuLangerText(stelle.schluessel);
        } else if (stelle.wert->is_object()) {
            for (auto it = stelle.wert->begin(); it != stelle.wert->end(); ++it) {
                // Refers to the key stored in the document. The view pushed below outlives this
                // loop and would dangle if it pointed to a local copy.
                const std::string &schluessel = it.key();
                if (schluessel.size() > hoechsteTextLaenge)
                    zuLangerText(std::string_view());
                offen.push_back({&it.value(), schluessel});
            }
        } else if (stelle.wert->is_array()) {
            // Texts in a list are named after the list's key.
            for (const Json &element : *stelle.wert)
                offen.push_back({&element, stelle.schluessel});
        }
    }
}

} // namespace

void pruefeDateiGroesse(qint64 bytes)
{
    if (bytes <= hoechsteDateiGroesse)
        return;
    throw ZuGross(anfang + QStringLiteral("Die Datei ist größer als %1 MB.").arg(hoechsteDateiGroesse / (1024 * 1024)));
}

void pruefeInhalt(const Json &dokument)
{
    if (!dokument.is_object())
        return;
    pruefeListen(dokument);
    pruefeTexte(dokument);
}

} // namespace ostrel::dokument_grenzen
