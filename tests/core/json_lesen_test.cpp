/*
 * Feeds json::parse with oversized, repeated, ordinary and broken documents. Accepted text must
 * dump exactly as Json::parse gives it, with keys in written order, while rejected text must
 * surface as LeseFehler. The key limit is tested from both sides, at 10000 and 10001.
 */
#include "util/json.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// An object with `anzahl` distinct keys, written the way a peer would pad a document.
QByteArray objektMitSchluesseln(int anzahl)
{
    // For `anzahl` 2 this gives {"k0":0,"k1":1}; for 0 it gives {}.
    QByteArray text = "{";
    for (int i = 0; i < anzahl; ++i) {
        if (i > 0)
            text += ',';
        text += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    }
    return text + '}';
}

std::string dump(const Json &wert)
{
    return wert.dump();
}

TEST(JsonLesenTest, ObjektMitZuVielenSchluesselnIstKaputt)
{
    EXPECT_EQ(json::parse(objektMitSchluesseln(10000)).size(), 10000u);

    const QByteArray zuViele = objektMitSchluesseln(10001);
    // One key over the limit, at the top, inside an object and inside nested arrays: depth must
    // not hide it.
    const QByteArray faelle[] = {
        zuViele,
        "{\"titel\": \"x\", \"felder\": " + zuViele + "}",
        "[1, [" + zuViele + "]]",
    };
    for (const QByteArray &text : faelle) {
        // Each text is over 100 KB, so a failure shows only its start.
        SCOPED_TRACE(text.left(40).toStdString());
        try {
            json::parse(text);
            ADD_FAILURE() << "angenommen";
        } catch (const LeseFehler &fehler) {
            EXPECT_STREQ(fehler.what(), "ein Objekt hat mehr als 10000 Schlüssel");
        }
    }
}

TEST(JsonLesenTest, WiederholteSchluesselZaehlenEinmal)
{
    // Repeating one key many times is no larger object: it stays one entry, with the last value.
    QByteArray text = objektMitSchluesseln(10000);
    // Reopens the object by dropping its closing brace, which is put back after the repeats.
    text.chop(1);
    for (int i = 0; i < 50; ++i)
        text += ",\"k0\":" + QByteArray::number(-i);
    text += '}';
    const Json wert = json::parse(text);
    EXPECT_EQ(wert.size(), 10000u);
    EXPECT_EQ(wert.begin().key(), "k0");
    // The loop ends at i = 49, so -49 is written last.
    EXPECT_EQ(wert.at("k0"), -49);
}

TEST(JsonLesenTest, LiestWieDieBibliothekUndBehaeltDieReihenfolge)
{
    const char *faelle[] = {
        R"({"z": 1, "a": {"m": [3, {"y": null, "b": true}], "c": "ä\u00fc\n"}, "k": -0.5})",
        R"({"doppelt": 1, "mitte": 2, "doppelt": {"neu": []}})",
        R"([{}, [], "", 0, 18446744073709551615, -9223372036854775808, 1e-300, false])",
        R"("nur ein Text")",
        R"({"a": {"a": {"a": {}}}, "b": [[[]]]})",
    };
    for (const char *text : faelle) {
        SCOPED_TRACE(text);
        const Json gelesen = json::parse(QByteArray(text));
        EXPECT_EQ(dump(gelesen), dump(Json::parse(text)));
    }
    const Json wert = json::parse(QByteArray(R"({"z": 1, "a": 2, "m": {"q": 1, "b": 2}})"));
    // Literal text here, so the order is checked without relying on Json::parse.
    EXPECT_EQ(dump(wert), R"({"z":1,"a":2,"m":{"q":1,"b":2}})");
}

TEST(JsonLesenTest, KaputterTextWirdLeseFehler)
{
    const char *faelle[] = {
        "", "{", "{\"a\": }", "[1, 2", "{\"a\": 1} x", "{\"a\" 1}", "1e400", "{\"a\": 1,}", "\"\\ud800\"",
    };
    for (const char *text : faelle) {
        SCOPED_TRACE(text);
        EXPECT_THROW(json::parse(QByteArray(text)), LeseFehler);
    }
}

} // namespace
