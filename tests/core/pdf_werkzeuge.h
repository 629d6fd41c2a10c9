#pragma once

// Runs the poppler and qpdf tools on a generated PDF, so tests check what a reader sees.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel::test {

struct Werkzeuglauf {
    int ende = -1;
    QString aus;
};

inline Werkzeuglauf werkzeug(const QString &programm, const QStringList &argumente)
{
    QProcess prozess;
    prozess.start(programm, argumente);
    EXPECT_TRUE(prozess.waitForFinished(60'000)) << programm.toStdString();
    return {prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput() + prozess.readAllStandardError())};
}

// One PDF on disk for the tools.
class PdfDatei {
public:
    explicit PdfDatei(const QByteArray &bytes) : m_pfad(m_ordner.filePath(QStringLiteral("test.pdf")))
    {
        QFile datei(m_pfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
    }
    const QString &pfad() const { return m_pfad; }

    Werkzeuglauf qpdfCheck() const { return werkzeug(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_pfad}); }
    // Layout mode keeps the rows of the form together, as a reader sees them.
    QString text() const
    {
        return werkzeug(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pfad, QStringLiteral("-")}).aus;
    }
    QString textSeite(int seite) const
    {
        const QString n = QString::number(seite);
        return werkzeug(
                   QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, m_pfad, QStringLiteral("-")})
            .aus;
    }
    // In the order the file draws its texts: the lines of one wrapped value follow one another.
    QString textInZeichenfolge() const
    {
        return werkzeug(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), m_pfad, QStringLiteral("-")}).aus;
    }
    QString info() const { return werkzeug(QStringLiteral("pdfinfo"), {m_pfad}).aus; }
    QString schriften() const { return werkzeug(QStringLiteral("pdffonts"), {m_pfad}).aus; }
    int seiten() const
    {
        for (const QString &z : info().split(u'\n')) {
            if (z.startsWith(QLatin1String("Pages:")))
                return z.mid(6).trimmed().toInt();
        }
        return -1;
    }
    // The value of one pdfinfo line ("Title", "Author").
    QString infoFeld(const QString &name) const
    {
        for (const QString &z : info().split(u'\n')) {
            if (z.startsWith(name + u':'))
                return z.mid(name.size() + 1).trimmed();
        }
        return QString();
    }

    // The object of every image drawn, one entry per drawing: an image embedded once and shown on
    // several pages appears with the same object several times.
    QStringList bildObjekte() const
    {
        QStringList objekte;
        const QString liste = werkzeug(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_pfad}).aus;
        for (const QString &z : liste.split(u'\n').mid(2)) {
            const QStringList spalten = z.simplified().split(u' ');
            if (spalten.size() > 11)
                objekte << spalten[10] + u' ' + spalten[11];
        }
        return objekte;
    }

private:
    QTemporaryDir m_ordner;
    QString m_pfad;
};

// pdftotext breaks lines where the layout does; compare texts with all white space folded.
inline QString gefaltet(const QString &text)
{
    return text.simplified();
}

// Whether `wert` stands in `text` with every character in order, allowing line breaks (and the
// blanks around them) wherever a wrapped value may have been broken.
inline bool enthaeltGanz(const QString &text, const QString &wert)
{
    auto ohneLeerraum = [](QString t) {
        t.removeIf([](QChar c) { return c.isSpace(); });
        return t;
    };
    return ohneLeerraum(text).contains(ohneLeerraum(wert));
}

} // namespace ostrel::test
