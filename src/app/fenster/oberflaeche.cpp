#include "oberflaeche.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTranslator>

namespace ostrel::Oberflaeche {

namespace {
QString g_symbolSchrift;
}

void einrichten()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The toolkit's own texts (standard buttons, context menus, the file dialog) in German where
    // its catalogue is installed; without it they stay English and nothing else changes.
    static QTranslator qtTexte;
    if (qtTexte.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexte);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/Ostrel/schrift/MaterialIcons-Regular.ttf"));
    const QStringList familien = QFontDatabase::applicationFontFamilies(id);
    g_symbolSchrift = familien.isEmpty() ? QStringLiteral("Material Icons") : familien.constFirst();
}

void engineEinrichten(QQmlEngine &engine)
{
    // The module lies at ":/Ostrel" inside the program; this Qt looks for built-in modules only
    // where it is told to.
    engine.addImportPath(QStringLiteral("qrc:/"));
}

QString symbolSchrift()
{
    return g_symbolSchrift;
}

} // namespace ostrel::Oberflaeche
