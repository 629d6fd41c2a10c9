#include "bildschirmfoto.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace ostrel {

namespace {

struct Fund {
    QRectF ort;
    QString text;
};

bool zeigtText(const QQuickItem *item)
{
    // Only the items that draw text: a control's own `text` is drawn by one of these inside it
    // and would otherwise be listed twice.
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void sammeln(QQuickItem *item, const QRectF &sicht, std::vector<Fund> &funde)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    const QRectF ort = item->mapRectToScene(item->boundingRect());
    if (zeigtText(item)) {
        QString text = item->property("text").toString().simplified();
        if (!text.isEmpty() && ort.intersects(sicht))
            funde.push_back({ort, std::move(text)});
    }
    // A clipping item hides whatever of its children lies outside it, as a scrolled list does.
    const QRectF kinderSicht = item->clip() ? sicht.intersected(ort) : sicht;
    if (kinderSicht.isEmpty())
        return;
    for (QQuickItem *kind : item->childItems())
        sammeln(kind, kinderSicht, funde);
}

void schreibe(FILE *ziel, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), ziel);
    std::fputc('\n', ziel);
    std::fflush(ziel);
}

} // namespace

QStringList sichtbareTexte(QQuickWindow *fenster)
{
    std::vector<Fund> funde;
    sammeln(fenster->contentItem(), QRectF(0, 0, fenster->width(), fenster->height()), funde);
    std::stable_sort(funde.begin(), funde.end(), [](const Fund &a, const Fund &b) {
        if (a.ort.top() != b.ort.top())
            return a.ort.top() < b.ort.top();
        return a.ort.left() < b.ort.left();
    });
    QStringList texte;
    for (Fund &f : funde)
        texte << std::move(f.text);
    return texte;
}

Bildschirmfoto::Bildschirmfoto(QQuickWindow *fenster, QString datei)
    : QObject(fenster), m_fenster(fenster), m_datei(std::move(datei)), m_bereit(fenster, QStringLiteral("bereit"))
{
    if (!m_bereit.isValid() || !m_bereit.hasNotifySignal()) {
        QTimer::singleShot(0, this, [this] { beenden(1, QStringLiteral("Das Fenster meldet nicht, wann es fertig geladen ist.")); });
        return;
    }
    m_bereit.connectNotifySignal(this, SLOT(pruefen()));
    // Generous, because sanitizer builds start slowly; a window that never gets ready must not
    // leave a test waiting forever.
    m_frist.setSingleShot(true);
    m_frist.setInterval(120'000);
    connect(&m_frist, &QTimer::timeout, this,
            [this] { beenden(1, QStringLiteral("Das Fenster ist nach zwei Minuten noch nicht fertig geladen.")); });
    m_frist.start();
    QTimer::singleShot(0, this, &Bildschirmfoto::pruefen);
}

void Bildschirmfoto::pruefen()
{
    if (m_wartetAufBild || !m_fenster || !m_bereit.read().toBool())
        return;
    m_wartetAufBild = true;
    // The ready state becomes visible only with the next frame: take the picture after it.
    connect(m_fenster, &QQuickWindow::frameSwapped, this, &Bildschirmfoto::aufnehmen,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_fenster->update();
}

void Bildschirmfoto::aufnehmen()
{
    if (!m_fenster)
        return;
    m_frist.stop();
    const QImage bild = m_fenster->grabWindow();
    const QString pfad = QDir::cleanPath(QDir::current().absoluteFilePath(m_datei));
    if (bild.isNull() || !bild.save(pfad, "PNG")) {
        beenden(1, QStringLiteral("Das Bildschirmfoto lässt sich nicht nach %1 schreiben.").arg(QDir::toNativeSeparators(pfad)));
        return;
    }
    for (const QString &text : sichtbareTexte(m_fenster))
        schreibe(stdout, text);
    beenden(0);
}

void Bildschirmfoto::beenden(int code, const QString &meldung)
{
    if (!meldung.isEmpty())
        schreibe(stderr, meldung);
    QCoreApplication::exit(code);
}

} // namespace ostrel
