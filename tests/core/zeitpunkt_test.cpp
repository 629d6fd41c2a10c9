#include "qt_ausgabe.h"
#include "util/zeitpunkt.h"

#include <gtest/gtest.h>

#include <optional>

using ostrel::Zeitpunkt;

namespace {

// Gives a refused text a form that no ISO output equals, so a failing row prints a readable
// mismatch and an empty optional is not dereferenced.
std::string iso(const std::optional<Zeitpunkt> &zeit)
{
    return zeit ? zeit->toIso().toStdString() : std::string("(ungültig)");
}

TEST(Zeitpunkt, SchreibtMillisekundenUndMikrosekundenNurWennNoetig)
{
    struct Fall {
        Zeitpunkt zeit;
        const char *erwartet;
    };
    // The fraction has three digits, and six only when the microsecond part is not zero: 10 ms
    // gives .010, but 0 ms and 1 µs need .000001. The last row counts microseconds from midnight:
    // 3'600'000'000 is one hour, so 7 more give 01:00:00.000007.
    const Fall faelle[] = {
        {Zeitpunkt::lokal(2024, 3, 5, 7, 8, 9), "2024-03-05T07:08:09.000"},
        {Zeitpunkt::lokal(2024, 3, 5, 7, 8, 9, 10), "2024-03-05T07:08:09.010"},
        {Zeitpunkt::lokal(2024, 3, 5, 7, 8, 9, 10, 456), "2024-03-05T07:08:09.010456"},
        {Zeitpunkt::lokal(2024, 3, 5, 23, 59, 59, 0, 1), "2024-03-05T23:59:59.000001"},
        {Zeitpunkt::lokal(987, 12, 31), "0987-12-31T00:00:00.000"},
        {Zeitpunkt(QDate(2024, 3, 5), 3'600'000'000LL + 7, true), "2024-03-05T01:00:00.000007Z"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(f.zeit.toIso().toStdString(), f.erwartet);
}

TEST(Zeitpunkt, LiestDieUeblichenIsoFormen)
{
    struct Fall {
        const char *text;
        const char *erwartet;
    };
    // Time parts left out read as zero, and a text without a zone gets no Z. Digits after the
    // sixth are cut, not rounded: .1234567891 stays .123456, where rounding would give .123457.
    const Fall faelle[] = {
        {"2024-03-05", "2024-03-05T00:00:00.000"},
        {"20240305", "2024-03-05T00:00:00.000"},
        {"2024-03-05T07:08", "2024-03-05T07:08:00.000"},
        {"2024-03-05T07", "2024-03-05T07:00:00.000"},
        {"2024-03-05 07:08:09", "2024-03-05T07:08:09.000"},
        {"20240305T070809", "2024-03-05T07:08:09.000"},
        {"2024-03-05T07:08:09.5", "2024-03-05T07:08:09.500"},
        {"2024-03-05T07:08:09,25", "2024-03-05T07:08:09.250"},
        {"2024-03-05T07:08:09.123456", "2024-03-05T07:08:09.123456"},
        {"2024-03-05T07:08:09.1234567891", "2024-03-05T07:08:09.123456"},
        {"2024-03-05T24:00:00", "2024-03-06T00:00:00.000"},
        {"2024-03-05T07:08:09Z", "2024-03-05T07:08:09.000Z"},
        {"2024-03-05T07:08:09.123456789z", "2024-03-05T07:08:09.123456Z"},
        {"2024-03-05T07:08:09 Z", "2024-03-05T07:08:09.000Z"},
        // An offset becomes the UTC instant, across midnight, month and year ends when need be.
        {"2024-03-05T23:30:00+02:00", "2024-03-05T21:30:00.000Z"},
        {"2024-03-05T01:30:00+02:00", "2024-03-04T23:30:00.000Z"},
        {"2024-03-01T00:30:00+0100", "2024-02-29T23:30:00.000Z"},
        {"2024-03-05T23:30:00-0130", "2024-03-06T01:00:00.000Z"},
        {"2024-12-31T22:00:00-05", "2025-01-01T03:00:00.000Z"},
        {"2024-03-05T07:08:09.000001+00:00", "2024-03-05T07:08:09.000001Z"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(iso(Zeitpunkt::parse(QString::fromUtf8(f.text))), f.erwartet) << f.text;
}

TEST(Zeitpunkt, WeistUngueltigeTexteZurueck)
{
    const char *faelle[] = {
        "",
        "garbage",
        "heute",
        "2024",
        "2024-03",
        "2024-3-5",
        "2024-13-01",
        "2024-00-10",
        "2024-02-30",
        "2023-02-29",
        "2024-04-31",
        "2024-03-05T",
        "2024-03-05T25:00",
        "2024-03-05T10:60",
        "2024-03-05T10:00:61",
        "2024-03-05T24:00:01",
        "2024-03-05X10:00",
        "2024-03-05T10:00:00.",
        "2024-03-05T10:00:00+",
        "2024-03-05T10:00:00+2",
        "2024-03-05T10:00:00+24:00",
        "2024-03-05T10:00:00+01:60",
        "2024-03-05T10:00:00 Uhr",
        "2024-03-05T10:00Z trailing",
        "17.05.2024",
        // An offset that pushes the instant past six digits of year could not be written back.
        "+999999-12-31T23:59:59-01:00",
        "-999999-01-01T00:30:00+01:00",
    };
    for (const char *text : faelle)
        EXPECT_FALSE(Zeitpunkt::parse(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Zeitpunkt, HinUndZurueckAufDieMikrosekunde)
{
    // The UTC row is 2 h, 30 min and 999'999 µs after midnight, so 02:30:00.999999.
    const Zeitpunkt faelle[] = {
        Zeitpunkt::lokal(2024, 5, 17, 8, 15, 42, 123, 456),
        Zeitpunkt::lokal(2024, 2, 29, 0, 0, 0, 0, 1),
        Zeitpunkt::lokal(1999, 12, 31, 23, 59, 59, 999, 999),
        Zeitpunkt(QDate(2024, 10, 27), 2LL * 3600 * 1'000'000 + 30 * 60 * 1'000'000 + 999'999, true),
        Zeitpunkt::jetzt(),
    };
    for (const Zeitpunkt &zeit : faelle) {
        const std::optional<Zeitpunkt> gelesen = Zeitpunkt::parse(zeit.toIso());
        // ASSERT leaves the test here, because the next lines dereference the optional.
        ASSERT_TRUE(gelesen) << zeit.toIso().toStdString();
        EXPECT_EQ(*gelesen, zeit) << zeit.toIso().toStdString();
        // Compared separately, so the check does not rest on how operator== treats the UTC flag.
        EXPECT_EQ(gelesen->istUtc(), zeit.istUtc());
    }
}

TEST(Zeitpunkt, VersatzUndZLandenAufDemselbenAugenblick)
{
    const auto mitVersatz = Zeitpunkt::parse(u"2024-03-05T01:30:00.000250+02:00");
    const auto inUtc = Zeitpunkt::parse(u"2024-03-04T23:30:00.000250Z");
    ASSERT_TRUE(mitVersatz && inUtc);
    EXPECT_EQ(mitVersatz->mikrosSeitEpoche(), inUtc->mikrosSeitEpoche());
    // Fixes both origin and unit: one microsecond after the start of 1970 must count as 1.
    EXPECT_EQ(Zeitpunkt::parse(u"1970-01-01T00:00:00.000001Z")->mikrosSeitEpoche(), 1);
}

} // namespace
