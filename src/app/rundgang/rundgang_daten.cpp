#include "rundgang_daten.h"

#include "data/datenordner.h"
#include "data/foto_repository.h"
#include "data/unterschrift_repository.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace ostrel::Rundgang {

namespace {

QByteArray alsBild(const QImage &bild, const char *format)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, format, 90);
    return bytes;
}

} // namespace

QByteArray ressource(const QString &name)
{
    QFile datei(QStringLiteral(":/rundgang/") + name);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

Json ressourceJson(const QString &name)
{
    const QByteArray bytes = ressource(name);
    return json::parse(bytes);
}

QByteArray typenschildFoto()
{
    QImage bild(1600, 1200, QImage::Format_RGB32);
    bild.fill(QColor(0x5b, 0x63, 0x6a));
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    const QRectF schild(220, 180, 1160, 840);
    maler.setBrush(QColor(0xd9, 0xdc, 0xde));
    maler.setPen(QPen(QColor(0x8a, 0x90, 0x96), 6));
    maler.drawRoundedRect(schild, 24, 24);
    maler.setBrush(QColor(0x9a, 0xa0, 0xa6));
    for (const QPointF ecke : {schild.topLeft() + QPointF(40, 40), schild.topRight() + QPointF(-40, 40),
                               schild.bottomLeft() + QPointF(40, -40), schild.bottomRight() + QPointF(-40, -40)})
        maler.drawEllipse(ecke, 14, 14);
    maler.setPen(QColor(0x20, 0x24, 0x28));
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPixelSize(78);
    schrift.setBold(true);
    maler.setFont(schrift);
    maler.drawText(QRectF(schild.left() + 90, schild.top() + 80, 1000, 110), QStringLiteral("HÖRMANN"));
    schrift.setPixelSize(46);
    schrift.setBold(false);
    maler.setFont(schrift);
    const QStringList zeilen{QStringLiteral("Typ: SPU F42"),       QStringLiteral("Serien-Nr.: 4021 7788 13"),
                             QStringLiteral("Baujahr: 2019"),      QStringLiteral("B 5000 mm  H 4250 mm"),
                             QStringLiteral("Torgewicht: 182 kg"), QStringLiteral("Prüfzeichen: TÜV 0123")};
    for (int i = 0; i < zeilen.size(); ++i)
        maler.drawText(QPointF(schild.left() + 90, schild.top() + 270 + i * 92), zeilen.at(i));
    maler.end();
    return alsBild(bild, "JPEG");
}

QByteArray unterschriftBild(bool stempel)
{
    QImage bild(900, 320, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    if (stempel) {
        maler.setPen(QPen(QColor(0x1f, 0x3f, 0x9f), 10));
        maler.drawEllipse(QPointF(450, 160), 140, 140);
        QFont schrift(QStringLiteral("DejaVu Sans"));
        schrift.setPixelSize(40);
        schrift.setBold(true);
        maler.setFont(schrift);
        maler.drawText(QRectF(310, 110, 280, 100), Qt::AlignCenter, QStringLiteral("OSTREL\nService"));
    } else {
        maler.setPen(QPen(QColor(0x10, 0x20, 0x60), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath zug(QPointF(60, 220));
        zug.cubicTo(120, 40, 180, 300, 250, 160);
        zug.cubicTo(300, 80, 340, 260, 420, 170);
        zug.cubicTo(480, 110, 520, 230, 600, 150);
        zug.cubicTo(660, 100, 720, 210, 840, 120);
        maler.drawPath(zug);
        maler.drawLine(QPointF(80, 260), QPointF(820, 250));
    }
    maler.end();
    return alsBild(bild, "PNG");
}

QCoro::Task<void> dokumenteAblegen()
{
    const QString datenordner = co_await Datenordner::basisordner();
    const QDir daten(datenordner);
    for (const QString &ordner : {QStringLiteral("protokolle"), QStringLiteral("pruefungen")}) {
        daten.mkpath(ordner);
        QDirIterator dateien(QStringLiteral(":/rundgang/") + ordner);
        while (dateien.hasNext()) {
            const QString quelle = dateien.next();
            QFile::copy(quelle, daten.filePath(ordner + u'/' + QFileInfo(quelle).fileName()));
            QFile::setPermissions(daten.filePath(ordner + u'/' + QFileInfo(quelle).fileName()),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    FotoRepository fotos;
    const QByteArray foto = typenschildFoto();
    co_await fotos.ablegen(QStringLiteral("pk3fertig"), foto);
    UnterschriftRepository unterschriften;
    const QByteArray unterschrift = unterschriftBild(false);
    const QByteArray stempel = unterschriftBild(true);
    co_await unterschriften.speichernGezeichnet(UnterschriftRolle::monteur, unterschrift);
    co_await unterschriften.speichernGezeichnet(UnterschriftRolle::stempel, stempel);
}

} // namespace ostrel::Rundgang
