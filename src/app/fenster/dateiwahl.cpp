/*
 * Runs the dialogs for choosing pictures and a save target, and remembers the last folder for each
 * purpose in one JSON object. Both dialogs share the same setup and then add their own mode,
 * filter and labels. The picture dialog returns at once and reports through a callback, while the
 * save dialog blocks until it is closed. Only an accepted choice updates the remembered folder.
 * Nothing is held in memory: each lookup reads the file again, and each store rewrites it whole.
 */
#include "dateiwahl.h"

#include "platform/ordner.h"
#include "util/atomare_datei.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>

namespace ostrel::Dateiwahl {

namespace {

QString datei()
{
    return QDir(Ordner::appDaten()).filePath(QStringLiteral("dateiwahl.json"));
}

QString schluessel(Zweck zweck)
{
    // These strings are the keys in the stored file, so changing one loses the folder remembered
    // under it.
    return zweck == Zweck::bilder ? QStringLiteral("bilder") : QStringLiteral("pdf");
}

QJsonObject gemerkt()
{
    // A missing, unreadable or malformed file gives an empty object, which callers treat as
    // nothing remembered.
    QFile f(datei());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Large enough for a folder of photos with their names and dates, never beyond the screen.
QSize groesse()
{
    QSize wunsch(1000, 680);
    if (const QScreen *bildschirm = QGuiApplication::primaryScreen()) {
        const QSize frei = bildschirm->availableSize();
        // Width and height are limited separately. A free area of 1920 x 1080 leaves 1000 x 680 as
        // it is; one of 1024 x 700 reduces it to 921 x 630.
        wunsch = wunsch.boundedTo(QSize(frei.width() * 9 / 10, frei.height() * 9 / 10));
    }
    return wunsch;
}

// The first dialog opens where a camera's or phone's pictures usually land.
QString bilderOrdner()
{
    const QString bilder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The platform may name a pictures folder that does not exist, hence the test and the fallback
    // to the home folder.
    return QFileInfo(bilder).isDir() ? bilder : QDir::homePath();
}

QString bilderFilter()
{
    return QStringLiteral("Bilder (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG *.WEBP);;Alle Dateien (*)");
}

} // namespace

std::optional<QString> letzterOrdner(Zweck zweck)
{
    const QString ordner = gemerkt().value(schluessel(zweck)).toString();
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return std::nullopt;
    return ordner;
}

void ordnerMerken(Zweck zweck, const QString &ordner)
{
    if (ordner.isEmpty())
        return;
    // The stored object is read first and only one key replaced, so the other purpose keeps its
    // folder.
    QJsonObject o = gemerkt();
    o.insert(schluessel(zweck), QDir::cleanPath(ordner));
    // A folder not remembered only means the next dialog starts elsewhere.
    try {
        QDir().mkpath(Ordner::appDaten());
        schreibeAtomar(datei(), QJsonDocument(o).toJson(QJsonDocument::Compact));
    } catch (const std::exception &) {}
}

void einrichten(QFileDialog &dialog, const QString &titel, const QString &ordner)
{
    dialog.setWindowTitle(titel);
    dialog.setDirectory(ordner);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Where the platform has no dialog of its own, Qt's: a detail list and a file-name field that
    // takes a whole path typed or pasted.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname oder Pfad"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    // The size has to be set before the placement below, which centres and limits the dialog by
    // it.
    dialog.resize(groesse());
    // Over the program's window, where the person looks, not in the middle of the screen.
    if (const QWindow *fenster = QGuiApplication::focusWindow()) {
        QRect ort(QPoint(), dialog.size());
        ort.moveCenter(fenster->geometry().center());
        if (const QScreen *schirm = fenster->screen()) {
            const QRect frei = schirm->availableGeometry();
            // On a screen from 0 to 1919, a dialog 1000 wide may start at 919 at most, so a left
            // edge of 1200 is drawn back to 919. The maximum keeps the upper limit from falling
            // below the lower one, which std::clamp does not allow; a dialog wider than the screen
            // starts at its left edge.
            ort.moveLeft(std::clamp(ort.left(), frei.left(), std::max(frei.left(), frei.right() - ort.width())));
            ort.moveTop(std::clamp(ort.top(), frei.top(), std::max(frei.top(), frei.bottom() - ort.height())));
        }
        dialog.move(ort.topLeft());
    }
}

QPointer<QFileDialog> bilderWaehlen(bool mehrere, std::function<void(QStringList)> fertig)
{
    auto *dialog = new QFileDialog; // deletes itself when closed
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    einrichten(*dialog, mehrere ? QStringLiteral("Fotos wählen") : QStringLiteral("Bild wählen"),
               letzterOrdner(Zweck::bilder).value_or(bilderOrdner()));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(mehrere ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(bilderFilter());
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Öffnen"));
    // `finished` comes for acceptance and rejection alike, so `fertig` also hears of a cancelled
    // dialog, through an empty list. The folder is stored before `fertig` runs, so a dialog opened
    // from there already starts in it.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, fertig = std::move(fertig)](int ergebnis) {
        QStringList pfade;
        if (ergebnis == QDialog::Accepted) {
            pfade = dialog->selectedFiles();
            if (!pfade.isEmpty())
                ordnerMerken(Zweck::bilder, QFileInfo(pfade.constFirst()).absolutePath());
        }
        fertig(pfade);
    });
    dialog->open();
    return dialog;
}

std::optional<QString> speicherziel(const Speichern &frage)
{
    const QFileInfo vorschlag(frage.vorschlag);
    QFileDialog dialog;
    // A remembered folder wins over the suggestion's own; a suggestion without a folder resolves
    // to the current directory.
    einrichten(dialog, frage.titel, letzterOrdner(Zweck::pdf).value_or(vorschlag.absolutePath()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(frage.filter);
    dialog.setDefaultSuffix(frage.endung);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
    // Only the file name is passed, because a whole path would take the dialog back to the
    // suggestion's folder.
    dialog.selectFile(vorschlag.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString ziel = dialog.selectedFiles().constFirst();
    ordnerMerken(Zweck::pdf, QFileInfo(ziel).absolutePath());
    return ziel;
}

} // namespace ostrel::Dateiwahl
