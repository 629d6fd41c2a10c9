/*
 * Makes a file name from free text in two steps, spelling out the umlauts and then replacing what
 * is still not allowed.
 */
#include "dateiname.h"

#include <QRegularExpression>

namespace ostrel {

QString umlauteAusschreiben(QString text)
{
    static const std::pair<char16_t, const char16_t *> ersatz[] = {{u'Ä', u"Ae"}, {u'Ö', u"Oe"},     {u'Ü', u"Ue"},
                                                                   {u'ä', u"ae"}, {u'ö', u"oe"},     {u'ü', u"ue"},
                                                                   {u'ß', u"ss"}, {u'\u1E9E', u"SS"}};
    for (const auto &[zeichen, ausgeschrieben] : ersatz)
        text.replace(QChar(zeichen), QString::fromUtf16(ausgeschrieben));
    return text;
}

QString dateinamensSicher(const QString &roh)
{
    static const QRegularExpression fremd(QStringLiteral("[^A-Za-z0-9_.-]+"));
    // The order matters: the pattern would take umlauts as foreign, so "Prüfung 12" would become
    // "Pr_fung_12" instead of "Pruefung_12".
    return umlauteAusschreiben(roh).replace(fremd, QStringLiteral("_"));
}

} // namespace ostrel
