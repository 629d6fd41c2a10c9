/*
 * Holds a calendar date plus the microseconds since midnight, and converts this pair to and from
 * ISO 8601 text, the system clock and the Unix epoch. Reading goes through small helpers that
 * share one position in the text and move it forward only on success. parse() carries times that
 * fall outside the day over to the neighbouring date, and the field getters rely on that range
 * because they merely divide. A flag tells UTC values from local ones, and it decides how the
 * epoch value is computed and whether a "Z" is written.
 */
#include "zeitpunkt.h"

#include <QDateTime>

#include <chrono>

namespace ostrel {

namespace {

constexpr qint64 mikrosJeSekunde = 1'000'000;
// 86,400,000,000 does not fit into 32 bits; the 64-bit type of mikrosJeSekunde makes the whole
// product 64-bit.
constexpr qint64 mikrosJeTag = 86'400 * mikrosJeSekunde;

// Reads `anzahl` decimal digits at `pos`; -1 when they are not all digits.
int ziffern(QStringView s, qsizetype &pos, int anzahl)
{
    if (pos + anzahl > s.size())
        return -1;
    int wert = 0;
    for (int i = 0; i < anzahl; ++i) {
        const QChar c = s[pos + i];
        if (c < u'0' || c > u'9')
            return -1;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    // The position moves only once all digits are read, so after a -1 it still stands where it
    // was.
    pos += anzahl;
    return wert;
}

// May be asked at the end of the text, where it answers false. Only ASCII digits count, in line
// with ziffern(), which computes with the distance from '0'.
bool istZiffer(QStringView s, qsizetype pos)
{
    return pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9';
}

// Consumes an optional character: the position moves past it if it is there and stays put
// otherwise. The return value tells parse() which form of the notation it is reading.
bool nimm(QStringView s, qsizetype &pos, QChar zeichen)
{
    if (pos < s.size() && s[pos] == zeichen) {
        ++pos;
        return true;
    }
    return false;
}

// Pads with zeros on the left and never cuts: 7 in three places becomes "007", 12024 in four stays
// "12024". The zeros go in front of a minus sign too, so toIso() writes the sign itself and passes
// the absolute value.
void schreibeZahl(QString &ziel, qint64 wert, int stellen)
{
    QString zahl = QString::number(wert);
    if (zahl.size() < stellen)
        ziel += QString(stellen - zahl.size(), u'0');
    ziel += zahl;
}

} // namespace

// Stores the values as they are, without a range check or a carry into the next day. The caller
// has to pass 0 up to less than one day.
Zeitpunkt::Zeitpunkt(QDate datum, qint64 mikrosekundeDesTages, bool utc)
    : m_datum(datum), m_mikrosDesTages(mikrosekundeDesTages), m_utc(utc)
{}

Zeitpunkt Zeitpunkt::lokal(int jahr, int monat, int tag, int stunde, int minute, int sekunde, int millisekunde, int mikrosekunde)
{
    // The 64-bit cast comes first because the sum soon exceeds 32 bits: 13:05:09.250 and 7
    // microseconds are 47,109 seconds, or 47,109,250,007.
    const qint64 mikros =
        ((qint64(stunde) * 60 + minute) * 60 + sekunde) * mikrosJeSekunde + qint64(millisekunde) * 1000 + mikrosekunde;
    return Zeitpunkt(QDate(jahr, monat, tag), mikros);
}

Zeitpunkt Zeitpunkt::jetzt()
{
    using namespace std::chrono;
    // The clock is read once, and both the milliseconds and the remaining microseconds come from
    // this reading. With two readings the last three digits could belong to another millisecond.
    const qint64 mikros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const QDateTime lokal = QDateTime::fromMSecsSinceEpoch(mikros / 1000, Qt::LocalTime);
    const qint64 mikrosDesTages = qint64(lokal.time().msecsSinceStartOfDay()) * 1000 + mikros % 1000;
    return Zeitpunkt(lokal.date(), mikrosDesTages);
}

int Zeitpunkt::stunde() const
{
    return int(m_mikrosDesTages / (3600 * mikrosJeSekunde));
}
int Zeitpunkt::minute() const
{
    // For 13:05:09 the division gives 785 whole minutes since midnight, and the remainder by 60
    // leaves 5. The other getters work in the same way with their own unit.
    return int(m_mikrosDesTages / (60 * mikrosJeSekunde) % 60);
}
int Zeitpunkt::sekunde() const
{
    return int(m_mikrosDesTages / mikrosJeSekunde % 60);
}
int Zeitpunkt::millisekunde() const
{
    return int(m_mikrosDesTages / 1000 % 1000);
}
int Zeitpunkt::mikrosekunde() const
{
    return int(m_mikrosDesTages % 1000);
}

qint64 Zeitpunkt::mikrosSeitEpoche() const
{
    const QTime uhrzeit = QTime::fromMSecsSinceStartOfDay(int(m_mikrosDesTages / 1000));
    const QDateTime dt = m_utc ? QDateTime(m_datum, uhrzeit, Qt::UTC) : QDateTime(m_datum, uhrzeit, Qt::LocalTime);
    // QTime holds whole milliseconds, so the last three digits are left out of the zone conversion
    // and added again here.
    return dt.toMSecsSinceEpoch() * 1000 + mikrosekunde();
}

QString Zeitpunkt::toIso() const
{
    QString text;
    text.reserve(28);
    const int jahr = m_datum.year();
    // Years outside 0 to 9999 get a sign and six digits, such as "+012024". The sign is what tells
    // parse() to read six digits instead of four.
    if (jahr >= 0 && jahr <= 9999) {
        schreibeZahl(text, jahr, 4);
    } else {
        text += jahr < 0 ? u'-' : u'+';
        schreibeZahl(text, qAbs(jahr), 6);
    }
    text += u'-';
    schreibeZahl(text, m_datum.month(), 2);
    text += u'-';
    schreibeZahl(text, m_datum.day(), 2);
    text += u'T';
    schreibeZahl(text, stunde(), 2);
    text += u':';
    schreibeZahl(text, minute(), 2);
    text += u':';
    schreibeZahl(text, sekunde(), 2);
    text += u'.';
    schreibeZahl(text, millisekunde(), 3);
    if (mikrosekunde() != 0)
        schreibeZahl(text, mikrosekunde(), 3);
    if (m_utc)
        text += u'Z';
    return text;
}

QString Zeitpunkt::datumText() const
{
    QString text;
    schreibeZahl(text, m_datum.day(), 2);
    text += u'.';
    schreibeZahl(text, m_datum.month(), 2);
    text += u'.';
    schreibeZahl(text, m_datum.year(), 4);
    return text;
}

std::optional<Zeitpunkt> Zeitpunkt::parse(QStringView s)
{
    s = s.trimmed();
    qsizetype pos = 0;

    // Year: four digits, or a sign and up to six digits.
    int vorzeichen = 1;
    int jahrStellen = 4;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        vorzeichen = s[pos] == u'-' ? -1 : 1;
        ++pos;
        jahrStellen = 6;
    }
    // The sign has been taken off before, so a negative result can only mean that digits are
    // missing.
    const int jahr = ziffern(s, pos, jahrStellen);
    if (jahr < 0)
        return std::nullopt;
    // The hyphen after the year settles the form: "2024-03-05" needs the second hyphen as well,
    // while "20240305" must have none. "2024-0305" and "202403-05" are both rejected.
    const bool erweitert = nimm(s, pos, u'-');
    const int monat = ziffern(s, pos, 2);
    if (monat < 0 || (erweitert && !nimm(s, pos, u'-')))
        return std::nullopt;
    const int tag = ziffern(s, pos, 2);
    if (tag < 0)
        return std::nullopt;
    const QDate datum(vorzeichen * jahr, monat, tag);
    if (!datum.isValid() || datum.year() != vorzeichen * jahr || datum.month() != monat)
        return std::nullopt;

    int stunde = 0, minute = 0, sekunde = 0;
    qint64 bruchMikros = 0;
    std::optional<int> versatzMinuten;
    if (pos < s.size()) {
        if (s[pos] != u'T' && s[pos] != u't' && s[pos] != u' ')
            return std::nullopt;
        ++pos;
        stunde = ziffern(s, pos, 2);
        if (stunde < 0)
            return std::nullopt;
        const bool mitDoppelpunkt = nimm(s, pos, u':');
        if (mitDoppelpunkt || istZiffer(s, pos)) {
            minute = ziffern(s, pos, 2);
            if (minute < 0)
                return std::nullopt;
            const bool sekundeMitDoppelpunkt = nimm(s, pos, u':');
            if (sekundeMitDoppelpunkt || istZiffer(s, pos)) {
                sekunde = ziffern(s, pos, 2);
                if (sekunde < 0)
                    return std::nullopt;
                if (nimm(s, pos, u'.') || nimm(s, pos, u',')) {
                    if (!istZiffer(s, pos))
                        return std::nullopt;
                    // Up to six digits count; further digits are below a microsecond.
                    qint64 einheit = 100'000;
                    // The first digit counts 100,000 and each further one a tenth of that: ".25"
                    // gives 200,000 + 50,000. After six digits the unit is 0, so the rest is
                    // consumed but cut off, not rounded.
                    while (istZiffer(s, pos)) {
                        bruchMikros += (s[pos].unicode() - u'0') * einheit;
                        einheit /= 10;
                        ++pos;
                    }
                }
            } else if (sekundeMitDoppelpunkt) {
                return std::nullopt;
            }
        } else if (mitDoppelpunkt) {
            return std::nullopt;
        }
        nimm(s, pos, u' ');
        if (nimm(s, pos, u'Z') || nimm(s, pos, u'z')) {
            // An offset of 0 is not the same as none: having a value at all is what marks the
            // result as UTC at the end.
            versatzMinuten = 0;
        } else if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
            const int richtung = s[pos] == u'-' ? -1 : 1;
            ++pos;
            const int h = ziffern(s, pos, 2);
            if (h < 0)
                return std::nullopt;
            int m = 0;
            if (nimm(s, pos, u':') || istZiffer(s, pos)) {
                m = ziffern(s, pos, 2);
                if (m < 0)
                    return std::nullopt;
            }
            if (h > 23 || m > 59)
                return std::nullopt;
            versatzMinuten = richtung * (h * 60 + m);
        }
        if (pos != s.size())
            return std::nullopt;
    }
    // Hour 24 is accepted only as exactly 24:00, the end of the day. It makes a full day of
    // microseconds, which the loop below turns into 00:00 of the next date.
    if (stunde > 24 || minute > 59 || sekunde > 59 || (stunde == 24 && (minute || sekunde || bruchMikros)))
        return std::nullopt;

    qint64 mikros = ((qint64(stunde) * 60 + minute) * 60 + sekunde) * mikrosJeSekunde + bruchMikros;
    QDate tagDatum = datum;
    if (versatzMinuten) {
        // The instant in UTC: move the wall-clock time back by the offset, across days if need be.
        mikros -= qint64(*versatzMinuten) * 60 * mikrosJeSekunde;
    }
    while (mikros >= mikrosJeTag) {
        mikros -= mikrosJeTag;
        tagDatum = tagDatum.addDays(1);
    }
    // "2024-03-01T00:30+02:00" is 30 - 120 = -90 minutes here; adding a day gives 22:30 on 29
    // February. Offsets stay below 24 hours, so neither loop runs more than once.
    while (mikros < 0) {
        mikros += mikrosJeTag;
        tagDatum = tagDatum.addDays(-1);
    }
    // Only what toIso() can write back may be read: at most six digits of year. An offset can
    // push +999999-12-31 or -999999-01-01 across that edge.
    if (qAbs(tagDatum.year()) > 999'999)
        return std::nullopt;
    return Zeitpunkt(tagDatum, mikros, versatzMinuten.has_value());
}

} // namespace ostrel
