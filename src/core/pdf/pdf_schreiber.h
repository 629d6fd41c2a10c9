#pragma once

#include "pdf/leinwand.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

namespace ostrel::pdf {

// The PDF library failed to make the file; a German sentence for the user.
class PdfFehler : public std::runtime_error {
public:
    explicit PdfFehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}
    QString meldung() const { return QString::fromUtf8(what()); }
};

// Writes a PDF file with the PDF library: pages drawn through the Leinwand interface, the two
// standard faces Helvetica and Helvetica-Bold in WinAnsi encoding, never embedded, and every image
// object made once per file however often it is shown.
//
// The PDF library is not safe to use from two threads at once: use this only on the PDF pool
// (pdf_pool.h) or on a thread where no other composition runs.
class PdfSchreiber {
public:
    PdfSchreiber();
    ~PdfSchreiber();
    PdfSchreiber(const PdfSchreiber &) = delete;
    PdfSchreiber &operator=(const PdfSchreiber &) = delete;

    // Ends the page before and starts a new one of the given size in points.
    Leinwand &neueSeite(double breite, double hoehe);
    // Document title and author; both pass latin1Sicher.
    void setzeInfo(const QString &titel, const QString &autor);
    // Ends the last page and yields the whole file. Throws PdfFehler.
    QByteArray abschliessen();

private:
    struct Innen;
    std::unique_ptr<Innen> d;
};

} // namespace ostrel::pdf
