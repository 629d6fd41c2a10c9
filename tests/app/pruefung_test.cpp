// The review of a nameplate reading: what the technician sees of each value, how confirmations
// and corrections change it, and the hand-over with "Ins Prüfbuch".
#include "fenster/bildschirme.h"
#include "pruefung/pruefung_model.h"

#include "fenster/navigation.h"
#include "oberflaeche_hilfe.h"
#include "test_hilfe.h"
#include "validation/plausibility.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace ostrel {
namespace {

using namespace std::chrono_literals;

using test::q;

// Only the value, confidence and notes are set, plus the source label if one is given.
// Confirmation and correction keep their defaults, so a fresh feld() can also serve as the
// expected value of a field nobody has touched.
ExtractedField feld(const char *wert, double konfidenz, QStringList hinweise = {}, const char *quelle = nullptr)
{
    ExtractedField f;
    f.value = q(wert);
    f.confidence = konfidenz;
    f.notes = std::move(hinweise);
    if (quelle)
        f.sourceLabel = q(quelle);
    return f;
}

// A picture that really decodes, because the screen test expects the button for enlarging the
// photo to be enabled. The format has to be named: a buffer has no file suffix from which QImage
// could choose one.
QByteArray foto()
{
    QImage bild(64, 40, QImage::Format_RGB32);
    bild.fill(Qt::gray);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// Everything but the fields stays at its default. The entries are handed over in the order the
// test wrote them, which need not be the order of the model's rows.
NameplateExtraction lesung(FeldMap felder)
{
    NameplateExtraction e;
    e.felder = std::move(felder);
    return e;
}

// The rows as the screen lists them: key, status and marker.
struct Zeile {
    QString key;
    QString status;
    QString marker;
    // Lets EXPECT_EQ compare whole vectors of rows, so one check covers content, order and number
    // of rows.
    bool operator==(const Zeile &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Zeile.
// Without it a failed comparison would print the raw bytes of the strings instead of the rows.
void PrintTo(const Zeile &z, std::ostream *aus)
{
    *aus << '{' << z.key.toStdString() << ' ' << z.status.toStdString() << ' ' << z.marker.toStdString() << '}';
}

// Reads through the model's public roles, as a view does, rather than from the result behind them.
std::vector<Zeile> zeilen(const PruefungModel &m)
{
    std::vector<Zeile> liste;
    for (int i = 0; i < m.rowCount(); ++i) {
        const QModelIndex ix = m.index(i);
        liste.push_back({ix.data(PruefungModel::KeyRolle).toString(), ix.data(PruefungModel::StatusRolle).toString(),
                         ix.data(PruefungModel::MarkerRolle).toString()});
    }
    return liste;
}

// Looks the row up by key, so tests don't depend on row numbers. A missing key marks the test as
// failed but lets it run on with an invalid QVariant; the ASSERT macros can't be used in a
// function that returns a value.
QVariant rolle(const PruefungModel &m, const QString &key, int rolle)
{
    for (int i = 0; i < m.rowCount(); ++i) {
        if (m.index(i).data(PruefungModel::KeyRolle).toString() == key)
            return m.index(i).data(rolle);
    }
    ADD_FAILURE() << "no row " << key.toStdString();
    return {};
}

// The label and value rows of a list property, as "label: wert".
QStringList paare(const QVariantList &liste)
{
    QStringList texte;
    for (const QVariant &eintrag : liste) {
        const QVariantMap m = eintrag.toMap();
        texte << m.value(QStringLiteral("label")).toString() + QStringLiteral(": ") + m.value(QStringLiteral("wert")).toString();
    }
    return texte;
}

// With no field there is nothing open, so the hand-over is allowed at once; the sentence uses the
// plural for zero.
TEST(PruefungModel, OhneFelderAllesGeprueftUndUebernahmeMoeglich)
{
    PruefungModel m(NameplateExtraction{}, {}, q("foto.jpg"));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.zusammenfassung(), q("0 Felder erkannt, alle geprüft."));
    EXPECT_EQ(m.offen(), 0);
    EXPECT_TRUE(m.uebernahmeMoeglich());
    EXPECT_FALSE(m.widerspruch());
}

// One field of each colour: 0.8 is yellow, 0.97 is green, and 0.97 with a note starting with "!"
// is red in spite of its confidence. Confirming all settles the yellow one, while the red one goes
// on blocking the hand-over until it is corrected.
TEST(PruefungModel, BestaetigenMachtNurGelbeGruenRotWartetAufKorrektur)
{
    // In the service's order; the rows follow the catalogue.
    PruefungModel m(lesung({{q("breite_mm"), feld("3760", 0.97, {q("!Breite passt nicht zur Auftrags-Nr.")})},
                            {q("typ"), feld("SPU F42", 0.97)},
                            {q("hersteller"), feld("Hörmann", 0.8)}}),
                    {}, q("foto.jpg"));
    QSignalSpy geaendert(&m, &PruefungModel::geaendert);

    EXPECT_EQ(zeilen(m),
              (std::vector<Zeile>{{q("hersteller"), q("gelb"), q("80 %")},
                                  {q("typ"), q("gruen"), q("97 %")},
                                  {q("breite_mm"), q("rot"), q("97 %")}}));
    EXPECT_EQ(m.zusammenfassung(), q("3 Felder erkannt, 2 zur Sichtprüfung."));
    // The yellow and the red field both count as open; after confirming all, the red one is left,
    // which gives 1 below.
    EXPECT_EQ(m.offen(), 2);
    EXPECT_TRUE(m.widerspruch());
    EXPECT_FALSE(m.uebernahmeMoeglich());

    m.alleBestaetigen();
    EXPECT_EQ(zeilen(m),
              (std::vector<Zeile>{{q("hersteller"), q("gruen"), q("bestätigt")},
                                  {q("typ"), q("gruen"), q("97 %")},
                                  {q("breite_mm"), q("rot"), q("97 %")}}));
    EXPECT_EQ(m.offen(), 1);
    EXPECT_FALSE(m.uebernahmeMoeglich());

    // Taking the red value over unchanged is the technician's word for it.
    m.korrigieren(q("breite_mm"), q("  3760 "));
    EXPECT_EQ(zeilen(m).back(), (Zeile{q("breite_mm"), q("gruen"), q("korrigiert")}));
    EXPECT_EQ(m.zusammenfassung(), q("3 Felder erkannt, alle geprüft."));
    EXPECT_TRUE(m.uebernahmeMoeglich());
    EXPECT_FALSE(m.widerspruch());
    // One signal for confirming all and one for the correction; reading rows and summary in
    // between emits none.
    EXPECT_EQ(geaendert.size(), 2);

    const NameplateExtraction &e = m.ergebnis();
    EXPECT_TRUE(e[u"hersteller"].confirmed);
    EXPECT_FALSE(e[u"hersteller"].correctedValue.has_value());
    // The surrounding blanks are cut off, "  3760 " becoming "3760". The correction is stored even
    // though it equals the value that was read, and it is this that turns the row green.
    EXPECT_EQ(e[u"breite_mm"].correctedValue, q("3760"));
    EXPECT_TRUE(e[u"breite_mm"].confirmed);
    // This field was green before everything was confirmed and must come out untouched, without a
    // confirmation of its own.
    EXPECT_EQ(e[u"typ"], feld("SPU F42", 0.97));
    // The notes stay for the take-over report.
    EXPECT_EQ(e[u"breite_mm"].notes, QStringList{q("!Breite passt nicht zur Auftrags-Nr.")});
}

TEST(PruefungModel, KorrekturZeigtGelesenesUndLeereKorrekturNimmtZeileWeg)
{
    PruefungModel m(lesung({{q("hersteller"), feld("Hormann", 0.6, {}, "Hersteller")}, {q("tor_nr"), feld("003", 0.99)}}), {},
                    q("foto.jpg"));

    m.bestaetigen(q("hersteller"));
    EXPECT_EQ(rolle(m, q("hersteller"), PruefungModel::MarkerRolle), q("bestätigt"));
    EXPECT_FALSE(rolle(m, q("hersteller"), PruefungModel::KorrigiertRolle).toBool());

    // Correcting after confirming is allowed: the corrected text becomes both the value shown and
    // the text to edit, while "Hormann" stays available as what was read.
    m.korrigieren(q("hersteller"), q(" Hörmann "));
    EXPECT_EQ(rolle(m, q("hersteller"), PruefungModel::WertRolle), q("Hörmann"));
    EXPECT_EQ(rolle(m, q("hersteller"), PruefungModel::EingabeRolle), q("Hörmann"));
    EXPECT_EQ(rolle(m, q("hersteller"), PruefungModel::GelesenRolle), q("Hormann"));
    EXPECT_EQ(rolle(m, q("hersteller"), PruefungModel::QuelleRolle), q("Hersteller"));
    EXPECT_TRUE(rolle(m, q("hersteller"), PruefungModel::KorrigiertRolle).toBool());

    // The spy starts only now, so it sees just the removal caused by the blank correction.
    // Argument 1 of rowsRemoved is the first row removed, here 0, because the maker stands before
    // the door number.
    QSignalSpy entfernt(&m, &QAbstractItemModel::rowsRemoved);
    m.korrigieren(q("hersteller"), q("   "));
    ASSERT_EQ(entfernt.size(), 1);
    EXPECT_EQ(entfernt.first().at(1).toInt(), 0);
    EXPECT_EQ(zeilen(m), (std::vector<Zeile>{{q("tor_nr"), q("gruen"), q("99 %")}}));
    EXPECT_EQ(m.zusammenfassung(), q("1 Feld erkannt, alle geprüft."));
    // Blanks alone mean that the field has no value; the result must not fall back to the
    // "Hormann" that was read.
    EXPECT_EQ(m.ergebnis()[u"hersteller"].status(), FieldStatus::leer);

    // A key that was not read has no row to edit.
    m.korrigieren(q("typ"), q("SPU F42"));
    m.bestaetigen(q("unbekannt"));
    EXPECT_FALSE(m.ergebnis().has(u"typ"));
    EXPECT_EQ(m.rowCount(), 1);
}

TEST(PruefungModel, MarkerUndHinweiseJeFeld)
{
    struct Fall {
        double konfidenz;
        QStringList hinweise;
        const char *status;
        const char *marker;
    };
    // The percentage is rounded: 0.874 gives 87 % and 0.995 gives 100 %. A field without notes is
    // already green at 0.9, a plain note turns even 0.995 yellow, and a confidence of 0 alone is
    // yellow, not red.
    const Fall faelle[] = {
        {0.874, {}, "gelb", "87 %"}, {0.995, {}, "gruen", "100 %"}, {0.995, {q("Baujahr liegt vor der DoP")}, "gelb", "100 %"},
        {0.9, {}, "gruen", "90 %"},  {0.0, {}, "gelb", "0 %"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.konfidenz);
        PruefungModel m(lesung({{q("baujahr"), feld("2019", f.konfidenz, f.hinweise)}}), {}, q("foto.jpg"));
        EXPECT_EQ(zeilen(m), (std::vector<Zeile>{{q("baujahr"), q(f.status), q(f.marker)}}));
    }

    // The leading "!" is a marker and not part of the text: it is cut off and comes back as
    // blockierend. Both notes are kept, in their order.
    PruefungModel m(lesung({{q("gewicht_kg"), feld("120", 0.95, {q("!Gewicht zu hoch"), q("Einheit fehlt")})}}), {}, q("x"));
    const QVariantList hinweise = rolle(m, q("gewicht_kg"), PruefungModel::HinweiseRolle).toList();
    ASSERT_EQ(hinweise.size(), 2);
    EXPECT_EQ(hinweise[0].toMap(), (QVariantMap{{q("text"), q("Gewicht zu hoch")}, {q("blockierend"), true}}));
    EXPECT_EQ(hinweise[1].toMap(), (QVariantMap{{q("text"), q("Einheit fehlt")}, {q("blockierend"), false}}));
    EXPECT_EQ(rolle(m, q("gewicht_kg"), PruefungModel::LabelRolle), q("Gewicht"));
}

TEST(PruefungModel, TechnischeAngabenMitDauerTokensUndKosten)
{
    struct Fall {
        std::optional<QString> modell;
        std::chrono::milliseconds dauer;
        SchildTyp typ;
        QStringList erwartet;
    };
    // Durations are cut to whole seconds, not rounded, and never turned into minutes: 5900 ms
    // gives 5 s, 999 ms gives 0 s and 61000 ms gives 61 s. The cost depends on the model; a
    // reading that names none shows "-" and costs the same as claude-sonnet-5 for equal tokens.
    const Fall faelle[] = {
        {q("claude-sonnet-5"),
         5900ms,
         SchildTyp::antrieb,
         {q("Datei: IMG_0042.jpg"), q("Modell: claude-sonnet-5"), q("Schildtyp: antrieb"), q("Dauer: 5 s"),
          q("Tokens: 6000 Eingabe / 500 Ausgabe"), q("Kosten: 1.89 US-Cent")}},
        {q("claude-opus-5"),
         999ms,
         SchildTyp::tor,
         {q("Datei: IMG_0042.jpg"), q("Modell: claude-opus-5"), q("Schildtyp: tor"), q("Dauer: 0 s"),
          q("Tokens: 6000 Eingabe / 500 Ausgabe"), q("Kosten: 3.15 US-Cent")}},
        {std::nullopt,
         61000ms,
         SchildTyp::unbekannt,
         {q("Datei: IMG_0042.jpg"), q("Modell: -"), q("Schildtyp: unbekannt"), q("Dauer: 61 s"),
          q("Tokens: 6000 Eingabe / 500 Ausgabe"), q("Kosten: 1.89 US-Cent")}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.erwartet[1].toStdString());
        NameplateExtraction e;
        e.model = f.modell;
        e.schildTyp = f.typ;
        e.dauer = f.dauer;
        // All three kinds of input are shown as one sum: 1000 plain, 2000 written to the cache and
        // 3000 read from it make the 6000 expected above.
        e.inputTokens = 1000;
        e.outputTokens = 500;
        e.cacheCreationInputTokens = 2000;
        e.cacheReadInputTokens = 3000;
        PruefungModel m(e, {}, q("IMG_0042.jpg"));
        EXPECT_EQ(paare(m.technischeAngaben()), f.erwartet);
    }

    // A cost below the second decimal is still shown as 0.00 instead of dropping the line. The
    // cost is the last entry of the list, which last() relies on.
    NameplateExtraction billig;
    billig.inputTokens = 1;
    EXPECT_EQ(paare(PruefungModel(billig, {}, {}).technischeAngaben()).last(), q("Kosten: 0.00 US-Cent"));
}

TEST(PruefungModel, BildqualitaetUndNichtZugeordneteWerte)
{
    NameplateExtraction e;
    // An insufficient photo without a reason gets the model's general sentence; once the reading
    // brings its own hint, that one is shown instead.
    e.bildqualitaet.ausreichend = false;
    e.nichtZugeordnet = {{q("Code"), q("X7")}, {q("unten links"), q("0815")}};
    PruefungModel ohneHinweis(e, {}, {});
    EXPECT_TRUE(ohneHinweis.bildqualitaetMangelhaft());
    EXPECT_EQ(ohneHinweis.bildqualitaetHinweis(), q("Das Foto ist für eine sichere Auswertung grenzwertig."));
    EXPECT_EQ(paare(ohneHinweis.nichtZugeordnet()), (QStringList{q("Code: X7"), q("unten links: 0815")}));

    e.bildqualitaet.hinweis = q("Zu dunkel, bitte mit Blitz wiederholen.");
    EXPECT_EQ(PruefungModel(e, {}, {}).bildqualitaetHinweis(), q("Zu dunkel, bitte mit Blitz wiederholen."));
    EXPECT_FALSE(PruefungModel(NameplateExtraction{}, {}, {}).bildqualitaetMangelhaft());
}

TEST(PruefungModel, FotoLiegtNurSolangeImTemporaerenOrdner)
{
    test::TestOrdner ordner;
    // The bytes are no decodable picture, so the comparison below holds only if the model writes
    // them to the file unchanged.
    const QByteArray bytes("\xFF\xD8\xFF\xE0 kein echtes JPEG", 22);
    // Declared outside the block so that the path can still be checked once the model is gone.
    QString pfad;
    {
        PruefungModel m(NameplateExtraction{}, bytes, q("foto.jpg"));
        ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return m.fotoBereit(); }));
        pfad = m.foto().toLocalFile();
        ASSERT_FALSE(pfad.isEmpty());
        EXPECT_TRUE(pfad.startsWith(ordner.wurzel() + q("/Temp/"))) << pfad.toStdString();
        // Declared after the model and therefore closed before the model is destroyed; on Windows
        // an open file could keep the model's clean-up from deleting it.
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        EXPECT_EQ(datei.readAll(), bytes);
    }
    // Work still running on the global pool has to end before the check, or the file might be
    // looked for too early.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFile::exists(pfad));

    // Without bytes there is nothing to show, and the screen does not wait for it.
    PruefungModel ohne(NameplateExtraction{}, {}, q("foto.jpg"));
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ohne.fotoBereit(); }));
    EXPECT_TRUE(ohne.foto().isEmpty());
}

// The screen as the report and logbook screens open it: confirm all, correct the red value in
// its dialog, hand it over.
TEST(PruefungScreen, AlleBestaetigenKorrigierenUndInsPruefbuch)
{
    test::TestOrdner ordner;
    test::Oberflaeche ui;
    PruefungModel m(lesung({{q("hersteller"), feld("Hörmann", 0.8)},
                            {q("breite_mm"), feld("3760", 0.97, {q("!Breite passt nicht zur Auftrags-Nr.")}, "Breite (mm)")}}),
                    foto(), q("foto.png"));
    std::optional<QVariant> antwort;
    // The screen gets a pointer, so it works on the test's own model. The model has to outlive the
    // screen, and the checks at the end read the result straight from it.
    const QVariantMap eigenschaften{{q("pruefung"), QVariant::fromValue(&m)}};
    // The captures live in the lambda object, not in the coroutine, so the lambda needs a name and
    // must last until the coroutine has finished. A temporary called on the spot would leave it
    // with dangling references.
    auto warten = [&]() -> QCoro::Task<void> {
        antwort = co_await Navigation::instanz().zeigen(bildschirme::pruefung, eigenschaften);
    };
    auto lauf = warten();
    ASSERT_TRUE(ui.warteAuf(q("Werte kontrollieren")));
    ASSERT_TRUE(ui.warteBereit());

    const QStringList texte = ui.texte();
    for (const char *text : {"2 Felder erkannt, 2 zur Sichtprüfung.", "Widersprüchliche Werte", "Hersteller", "80 %",
                             "Breite passt nicht zur Auftrags-Nr.", "Alle 2 bestätigen", "Ins Prüfbuch", "Technische Angaben"})
        EXPECT_TRUE(texte.contains(q(text))) << text;
    EXPECT_FALSE(texte.contains(q("Dauer"))) << "collapsed";
    EXPECT_FALSE(ui.finde(q("Ins Prüfbuch"))->isEnabled());
    EXPECT_TRUE(ui.finde(q("Vergrößern"))->isEnabled()) << "the photo did not load";

    ASSERT_TRUE(ui.klicke(q("Alle 2 bestätigen")));
    // Only the red field is left, so the button's label changes from "Alle 2 bestätigen" to "1
    // bestätigen", and the hand-over stays blocked.
    EXPECT_TRUE(ui.warteAuf(q("1 bestätigen")));
    EXPECT_FALSE(ui.finde(q("Ins Prüfbuch"))->isEnabled());

    // Escape leaves the dialog, not the screen.
    ASSERT_TRUE(ui.klicke(q("Breite")));
    ASSERT_TRUE(ui.warteAuf(q("Auf dem Schild beschriftet als: Breite (mm)")));
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ui.finde(q("Übernehmen")) == nullptr; }));
    EXPECT_NE(ui.finde(q("Werte kontrollieren")), nullptr);
    EXPECT_FALSE(antwort.has_value());

    ASSERT_TRUE(ui.klicke(q("Breite")));
    ASSERT_TRUE(ui.warteAuf(q("Auf dem Schild beschriftet als: Breite (mm)")));
    // Return accepts the dialog with its text unchanged. That counts as a correction to "3760" and
    // lifts the contradiction.
    ui.taste(Qt::Key_Return);
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ui.finde(q("Ins Prüfbuch"))->isEnabled(); }));
    EXPECT_EQ(ui.finde(q("1 bestätigen")), nullptr);
    // The hand-over button can become enabled while the dialog is still closing, so its
    // disappearance is awaited too before the next click.
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ui.finde(q("Übernehmen")) == nullptr; }));

    ASSERT_TRUE(ui.klicke(q("Ins Prüfbuch")));
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return antwort.has_value(); }));
    // Handing over closes the screen with true as its answer, which the waiting coroutine stores.
    EXPECT_EQ(*antwort, QVariant(true));
    EXPECT_TRUE(m.ergebnis()[u"hersteller"].confirmed);
    EXPECT_EQ(m.ergebnis()[u"breite_mm"].correctedValue, q("3760"));
    EXPECT_EQ(m.ergebnis()[u"breite_mm"].status(), FieldStatus::gruen);
}

// The reading as the screens get it, through the plausibility rules: the Hörmann order-number
// note on Hörmann's plates and on plates without a maker, never on another maker's; counts of one
// in the singular.
TEST(PruefungScreen, AuftragsnummernHinweisNurBeimHerstellerDesFormats)
{
    const QString hinweis = q("Ungewohntes Format. Hörmann-Auftragsnummern haben die Form \"02-13663929\".");
    // A null hersteller stands for a plate without a maker, which also leaves one field fewer; a
    // null bestaetigen means there is nothing to confirm.
    struct Fall {
        const char *hersteller;
        bool hinweis;
        const char *zusammenfassung;
        const char *bestaetigen;
    };
    const Fall faelle[] = {
        {"Novoferm", false, "2 Felder erkannt, alle geprüft.", nullptr},
        {"Hörmann KG", true, "2 Felder erkannt, 1 zur Sichtprüfung.", "1 bestätigen"},
        {nullptr, true, "1 Feld erkannt, 1 zur Sichtprüfung.", "1 bestätigen"},
    };
    test::TestOrdner ordner;
    test::Oberflaeche ui;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.zusammenfassung);
        FeldMap felder{{q("auftrags_nr_tor"), feld("4711-88", 0.97)}};
        if (fall.hersteller)
            felder.emplace_back(q("hersteller"), feld(fall.hersteller, 0.97));
        // The confidence of 0.97 alone would be green, so what is left to check comes from the
        // rule's note on "4711-88". It doesn't block, which is why confirming is enough here.
        PruefungModel m(Plausibility::pruefe(lesung(std::move(felder))), foto(), q("foto.png"));
        std::optional<QVariant> antwort;
        const QVariantMap eigenschaften{{q("pruefung"), QVariant::fromValue(&m)}};
        auto warten = [&]() -> QCoro::Task<void> {
            antwort = co_await Navigation::instanz().zeigen(bildschirme::pruefung, eigenschaften);
        };
        auto lauf = warten();
        ASSERT_TRUE(ui.warteAuf(q(fall.zusammenfassung)));
        ASSERT_TRUE(ui.warteBereit());
        EXPECT_EQ(ui.texte().contains(hinweis), fall.hinweis);
        if (fall.bestaetigen) {
            ASSERT_TRUE(ui.klicke(q(fall.bestaetigen)));
            // The part before the comma stays the same: "2 Felder erkannt, 1 zur Sichtprüfung."
            // must become "2 Felder erkannt, alle geprüft."
            EXPECT_TRUE(ui.warteAuf(q(fall.zusammenfassung).section(u',', 0, 0) + q(", alle geprüft.")));
        }
        ui.taste(Qt::Key_Escape);
        // The coroutine writes to antwort and the screen uses the model, both local to this pass.
        // The screen has to be closed and the window settled before they go out of scope and the
        // next case opens in the same window.
        ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return antwort.has_value(); }));
        ASSERT_TRUE(ui.warteBereit());
    }
}

} // namespace
} // namespace ostrel
