/*
 * Writes the command line's output: plain lines to stdout or stderr, escaped tab-separated lines,
 * and long listings in blocks. Everything ends in one helper that converts to UTF-8 and flushes.
 * The JSON array printer feeds its lines to a block, which passes them on joined and writes the
 * remainder when it is destroyed.
 */
#include "ausgabe.h"

#include <cstdio>

namespace ostrel::cli {

namespace {

void schreibe(std::FILE *ziel, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), ziel);
    std::fputc('\n', ziel);
    std::fflush(ziel);
}

} // namespace

void zeile(const QString &text)
{
    schreibe(stdout, text);
}
void meldung(const QString &text)
{
    schreibe(stderr, text);
}

// The backslash is escaped too, so a real tab (\t) stays distinct from a typed backslash followed
// by t (\\t).
QString tsv(const QStringList &felder)
{
    QStringList maskiert;
    maskiert.reserve(felder.size());
    for (const QString &feld : felder) {
        QString m;
        m.reserve(feld.size());
        for (const QChar c : feld) {
            switch (c.unicode()) {
            case u'\\': m += QStringLiteral("\\\\"); break;
            case u'\t': m += QStringLiteral("\\t"); break;
            case u'\n': m += QStringLiteral("\\n"); break;
            case u'\r': m += QStringLiteral("\\r"); break;
            default:
                // Two hex digits padded with zero: U+0007 becomes \x07, U+001B becomes \x1b.
                if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
                    m += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
                else
                    m += c;
            }
        }
        maskiert << m;
    }
    return maskiert.join(u'\t');
}

void Zeilenblock::anfuegen(QString text)
{
    m_zeilen << std::move(text);
    if (m_zeilen.size() == zeilenJeBlock)
        schreiben();
}

void Zeilenblock::schreiben()
{
    // The destructor comes here as well; without this check an empty block would print a blank
    // line.
    if (m_zeilen.isEmpty())
        return;
    zeile(m_zeilen.join(u'\n'));
    m_zeilen.clear();
}

void jsonArray(std::size_t anzahl, const std::function<Json(std::size_t)> &element)
{
    if (anzahl == 0) {
        zeile(QString::fromUtf8(json::dokumentText(Json::array())));
        return;
    }
    Zeilenblock block;
    block.anfuegen(QStringLiteral("["));
    for (std::size_t i = 0; i < anzahl; ++i) {
        // One level deeper than on its own; a JSON text has no raw line break inside a string.
        QString text = QStringLiteral("  ") + QString::fromUtf8(json::dokumentText(element(i)));
        // Indents the element's following lines; its first line got its two spaces above.
        text.replace(u'\n', QStringLiteral("\n  "));
        if (i + 1 < anzahl)
            text += u',';
        block.anfuegen(std::move(text));
    }
    block.anfuegen(QStringLiteral("]"));
}

} // namespace ostrel::cli
