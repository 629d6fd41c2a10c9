// Every control a person uses on the main screens carries the name they read and a role, as the
// platform's accessibility tree hands them to assistive technology and to checks from outside.
#include "oberflaeche_hilfe.h"

#include "dokument/dokument_oeffnen.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"

#include <QAccessible>
#include <QQuickItem>

#include <functional>
#include <optional>

namespace ostrel::test {
namespace {

bool istBedienelement(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// A control that its row speaks for (Accessible.ignored), as a switch inside its labelled row.
bool ignoriert(const QQuickItem *item)
{
    for (const QObject *kind : item->children()) {
        if (qstrcmp(kind->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return kind->property("ignored").toBool();
    }
    return false;
}

// The visible controls below `item` that the accessibility tree shows without a name or role,
// each as its class and the texts around it, so that a failure says where to look.
void namenlose(QQuickItem *item, QStringList &funde)
{
    if (!item->isVisible())
        return;
    if (istBedienelement(item) && item->isEnabled() && !ignoriert(item)) {
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(item);
        const QString name = zugang ? zugang->text(QAccessible::Name) : QString();
        if (!zugang || name.trimmed().isEmpty() || zugang->role() == QAccessible::NoRole) {
            const QQuickItem *oben = item->parentItem();
            funde << QStringLiteral("%1 in %2")
                         .arg(QString::fromLatin1(item->metaObject()->className()),
                              oben ? QString::fromLatin1(oben->metaObject()->className()) : QString());
        }
    }
    for (QQuickItem *kind : item->childItems())
        namenlose(kind, funde);
}

// Opens every section of the screen, so that the rows inside are looked at too.
void alleAbschnitteOeffnen(Oberflaeche &ui)
{
    QList<QQuickItem *> koepfe;
    const std::function<void(QQuickItem *)> sammeln = [&](QQuickItem *item) {
        if (item->inherits("QQuickItemDelegate") && item->parentItem() && item->parentItem()->parentItem()
            && item->parentItem()->parentItem()->property("aufgeklappt").isValid()
            && !item->parentItem()->parentItem()->property("aufgeklappt").toBool())
            koepfe << item;
        for (QQuickItem *kind : item->childItems())
            sammeln(kind);
    };
    sammeln(ui.oben());
    for (QQuickItem *kopf : koepfe)
        ui.klicke(kopf);
    ui.warteBereit(5000);
}

class Zugaenglichkeit : public ::testing::Test {
protected:
    // `ziel`: a document id, or a screen's QML file.
    QStringList pruefe(const QString &ziel)
    {
        Oberflaeche ui;
        std::optional<QCoro::Task<void>> dokument;
        std::optional<QCoro::Task<QVariant>> bildschirm;
        if (ziel.endsWith(QStringLiteral(".qml")))
            bildschirm.emplace(Navigation::instanz().zeigen(ziel, {}));
        else
            dokument.emplace(DokumentOeffnen::oeffnen(ziel));
        EXPECT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; })) << ziel.toStdString();
        EXPECT_TRUE(ui.warteBereit());
        alleAbschnitteOeffnen(ui);
        QStringList funde;
        namenlose(ui.oben(), funde);
        while (ui.tiefe() > 1) {
            const int tiefe = ui.tiefe();
            Navigation::instanz().zurueck();
            if (!ui.warteBis([&] { return ui.tiefe() < tiefe; }, 5000))
                break;
        }
        return funde;
    }

    TestOrdner ordner;
};

TEST_F(Zugaenglichkeit, JedesBedienelementHatNamenUndRolle)
{
    Pruefprotokoll protokoll{.id = QStringLiteral("pk1"), .betreiberName = QStringLiteral("Bäckerei Schulz")};
    ordner.lege(QStringLiteral("protokolle/pk1.json"), QByteArray::fromStdString(protokoll.toJson().dump(2)));
    Pruefbuch buch{.id = QStringLiteral("pb1"), .pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::lokal(2025, 3, 7, 9, 30)}}};
    ordner.lege(QStringLiteral("pruefungen/pb1.json"), QByteArray::fromStdString(buch.toJson().dump(2)));

    for (const QString &ziel : {QStringLiteral("pk1"), QStringLiteral("pb1"), bildschirme::einstellungen, bildschirme::serie,
                                bildschirme::unterschriften, bildschirme::zugang, bildschirme::abgleich})
        EXPECT_EQ(pruefe(ziel), QStringList()) << ziel.toStdString();
}

} // namespace
} // namespace ostrel::test
