/*
 * Implements the drawing interface on a PoDoFo document and yields the finished file as bytes.
 * PdfSchreiber holds the document, the two fonts and one painter in Innen, which is itself the
 * Leinwand that neueSeite hands out. Drawing needs a page first, and abschliessen comes last, as
 * it finishes the open page and writes the document. The drawing methods flip the layout's
 * downward y at the current page height and set their own colours and pen widths, because the
 * painter keeps them between calls.
 */
#include "pdf_schreiber.h"

#include "pdf/pdf_bild.h"
#include "pdf/pdf_text.h"

#include <podofo/podofo.h>

#include <map>
#include <vector>

namespace ostrel::pdf {

namespace {

PoDoFo::PdfString pdfText(const QString &text)
{
    // The cast selects the constructor that reads UTF-8, so an umlaut of two bytes arrives as one
    // character.
    const QByteArray utf8 = text.toUtf8();
    return PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8 *>(utf8.constData()));
}

double anteil(std::uint8_t wert)
{
    return double(wert) / 255.0;
}

PdfFehler fehler(const PoDoFo::PdfError &e)
{
    return PdfFehler(QStringLiteral("Das PDF ließ sich nicht erzeugen (%1).")
                         .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(e.GetError()))));
}

} // namespace

struct PdfSchreiber::Innen : Leinwand {
    PoDoFo::PdfMemDocument dokument;
    PoDoFo::PdfFont *normal = nullptr;
    PoDoFo::PdfFont *fett = nullptr;
    PoDoFo::PdfPainter maler;
    bool seiteOffen = false;
    double seitenHoehe = 0;
    // Owns the image objects, masks included, while the map finds them by the address of their
    // PdfBild. A PdfBild must therefore stay alive for as long as further images are drawn, or a
    // new one at its old address would be taken for it. Both members stand after dokument and so
    // are destroyed before it.
    std::vector<std::unique_ptr<PoDoFo::PdfImage>> bilder;
    std::map<const PdfBild *, PoDoFo::PdfImage *> bildObjekte;

    Innen()
    {
        // Soft masks (transparent signatures and stamps) need 1.4.
        dokument.SetPdfVersion(PoDoFo::ePdfVersion_1_4);
        const PoDoFo::PdfEncoding *winAnsi = PoDoFo::PdfEncodingFactory::GlobalWinAnsiEncodingInstance();
        const auto base14 = PoDoFo::PdfFontCache::eFontCreationFlags_AutoSelectBase14;
        // The bold face by its own name: asking for "Helvetica" with a bold flag would look for a
        // system font to embed.
        normal = dokument.CreateFont("Helvetica", false, false, false, winAnsi, base14, false);
        fett = dokument.CreateFont("Helvetica-Bold", false, false, false, winAnsi, base14, false);
        if (!normal || !fett)
            throw PdfFehler(QStringLiteral("Die Standardschrift Helvetica steht nicht zur Verfügung."));
    }

    // On a page 841.89 high, y = 100 becomes 741.89. A PDF rectangle starts at its lower left
    // corner, so the area methods pass unten(): an area from 100 to 150 starts at 691.89.
    double pdfY(double y) const { return seitenHoehe - y; }

    void text(double x, double grundlinie, const QString &inhalt, const TextStil &stil) override
    {
        PoDoFo::PdfFont *schrift = stil.fett ? fett : normal;
        // Each face is one font object shared by texts of different sizes, so the size is set
        // before the painter takes the font.
        schrift->SetFontSize(float(stil.groesse));
        maler.SetFont(schrift);
        maler.SetColor(anteil(stil.farbe.rot), anteil(stil.farbe.gruen), anteil(stil.farbe.blau));
        maler.DrawText(x, pdfY(grundlinie), pdfText(inhalt));
    }

    void strich(const Strich &s)
    {
        maler.SetStrokeWidth(s.breite);
        maler.SetStrokingColor(anteil(s.farbe.rot), anteil(s.farbe.gruen), anteil(s.farbe.blau));
    }

    void linie(double x1, double y1, double x2, double y2, const Strich &s) override
    {
        strich(s);
        maler.DrawLine(x1, pdfY(y1), x2, pdfY(y2));
    }

    void rahmen(const Rechteck &r, const Strich &s) override
    {
        strich(s);
        maler.Rectangle(r.x, pdfY(r.unten()), r.breite, r.hoehe);
        maler.Stroke();
    }

    void flaeche(const Rechteck &r, Farbe farbe) override
    {
        maler.SetColor(anteil(farbe.rot), anteil(farbe.gruen), anteil(farbe.blau));
        maler.Rectangle(r.x, pdfY(r.unten()), r.breite, r.hoehe);
        maler.Fill();
    }

    PoDoFo::PdfImage *bildObjekt(const PdfBild &b, bool alsMaske)
    {
        auto objekt = std::make_unique<PoDoFo::PdfImage>(&dokument);
        PoDoFo::PdfDictionary &dict = objekt->GetObject()->GetDictionary();
        // The filter is named by hand because the samples are handed over already compressed and
        // go into the file as they are.
        dict.AddKey(PoDoFo::PdfName::KeyFilter, PoDoFo::PdfName("FlateDecode"));
        const bool grau = alsMaske || b.farbraum == PdfBild::Farbraum::grau;
        // Predictor 15 tells the reader that each row starts with its PNG filter byte. Colors,
        // bits and columns must match the samples, or the rows would be split at the wrong places.
        // The mask is written without a predictor, as 8-bit grey in the image's own width and
        // height.
        if (b.pngPraediktor && !alsMaske) {
            PoDoFo::PdfDictionary parameter;
            parameter.AddKey("Predictor", PoDoFo::pdf_int64(15));
            parameter.AddKey("Colors", PoDoFo::pdf_int64(grau ? 1 : 3));
            parameter.AddKey("BitsPerComponent", PoDoFo::pdf_int64(b.bitsProKomponente));
            parameter.AddKey("Columns", PoDoFo::pdf_int64(b.breite));
            dict.AddKey("DecodeParms", parameter);
        }
        objekt->SetImageColorSpace(grau ? PoDoFo::ePdfColorSpace_DeviceGray : PoDoFo::ePdfColorSpace_DeviceRGB);
        const QByteArray &daten = alsMaske ? b.maske : b.daten;
        PoDoFo::PdfMemoryInputStream eingang(daten.constData(), PoDoFo::pdf_long(daten.size()));
        objekt->SetImageDataRaw(unsigned(b.breite), unsigned(b.hoehe), alsMaske ? 8 : unsigned(b.bitsProKomponente), &eingang);
        PoDoFo::PdfImage *zeiger = objekt.get();
        bilder.push_back(std::move(objekt));
        return zeiger;
    }

    void bild(const Rechteck &r, const PdfBild &b) override
    {
        // Guards the divisions by width and height below.
        if (b.breite <= 0 || b.hoehe <= 0)
            return;
        // A reference into the map: the first use finds null and fills the entry, and later uses
        // draw the same object again, as with a form page that is repeated.
        PoDoFo::PdfImage *&objekt = bildObjekte[&b];
        if (!objekt) {
            objekt = bildObjekt(b, false);
            if (!b.maske.isEmpty())
                objekt->SetImageSoftmask(bildObjekt(b, true));
        }
        // DrawImage takes scale factors, one pixel counting as one point: 1200 pixels over 300
        // points give 0.25.
        maler.DrawImage(r.x, pdfY(r.unten()), objekt, r.breite / b.breite, r.hoehe / b.hoehe);
    }

    void beschneiden(const Rechteck &r) override
    {
        // Save and Restore cover the whole graphics state, so each call needs its aufheben() on
        // the same page.
        maler.Save();
        maler.SetClipRect(r.x, pdfY(r.unten()), r.breite, r.hoehe);
    }

    void aufheben() override { maler.Restore(); }

    void seiteBeenden()
    {
        // The flag lets neueSeite, abschliessen and the destructor call this in turn without
        // finishing a page twice.
        if (seiteOffen) {
            maler.FinishPage();
            seiteOffen = false;
        }
    }
};

PdfSchreiber::PdfSchreiber()
{
    try {
        d = std::make_unique<Innen>();
    } catch (const PoDoFo::PdfError &e) {
        throw fehler(e);
    }
}

PdfSchreiber::~PdfSchreiber()
{
    try {
        if (d)
            d->seiteBeenden();
    } catch (...) {
        // A page that cannot be finished while unwinding is dropped with the document.
    }
}

Leinwand &PdfSchreiber::neueSeite(double breite, double hoehe)
{
    try {
        // The old page is finished before the painter moves on and seitenHoehe changes. The
        // returned canvas is the same object for each page, so a reference kept from an earlier
        // page draws on the new one.
        d->seiteBeenden();
        PoDoFo::PdfPage *seite = d->dokument.CreatePage(PoDoFo::PdfRect(0, 0, breite, hoehe));
        d->maler.SetPage(seite);
        d->seiteOffen = true;
        d->seitenHoehe = hoehe;
        return *d;
    } catch (const PoDoFo::PdfError &e) {
        throw fehler(e);
    }
}

void PdfSchreiber::setzeInfo(const QString &titel, const QString &autor)
{
    try {
        d->dokument.GetInfo()->SetTitle(pdfText(latin1Sicher(titel)));
        d->dokument.GetInfo()->SetAuthor(pdfText(latin1Sicher(autor)));
    } catch (const PoDoFo::PdfError &e) {
        throw fehler(e);
    }
}

QByteArray PdfSchreiber::abschliessen()
{
    try {
        d->seiteBeenden();
        PoDoFo::PdfRefCountedBuffer puffer;
        PoDoFo::PdfOutputDevice geraet(&puffer);
        d->dokument.Write(&geraet);
        // The length comes from the device, which counts the bytes written; the QByteArray takes a
        // copy, as the buffer ends with this scope.
        return QByteArray(puffer.GetBuffer(), qsizetype(geraet.GetLength()));
    } catch (const PoDoFo::PdfError &e) {
        throw fehler(e);
    }
}

} // namespace ostrel::pdf
