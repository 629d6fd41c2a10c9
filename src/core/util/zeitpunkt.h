#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace ostrel {

// A date and time with microseconds, either local time without a zone or an instant in UTC.
// The document formats need both: QDateTime stops at milliseconds and has no notion of
// "local time as written, whatever the machine's zone", which is what a document carries
// from one device to another.
class Zeitpunkt {
public:
    Zeitpunkt() = default;
    // Local wall-clock time; `mikrosekundeDesTages` counts from midnight.
    Zeitpunkt(QDate datum, qint64 mikrosekundeDesTages, bool utc = false);

    static Zeitpunkt jetzt(); // local time with microseconds
    static Zeitpunkt lokal(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0, int millisekunde = 0,
                           int mikrosekunde = 0);

    // Accepts the extended and basic ISO 8601 forms of a date or a date and time, with "T" or a
    // blank, fractions with "." or ",", and an optional "Z" or offset. With a zone the value
    // becomes that instant in UTC.
    static std::optional<Zeitpunkt> parse(QStringView text);

    // "{yyyy}-{MM}-{dd}T{HH}:{mm}:{ss}.{mmm}", three more digits when the microseconds are not
    // zero, and "Z" for a UTC value.
    QString toIso() const;
    // "{dd}.{MM}.{yyyy}", as the lists show a date.
    QString datumText() const;

    bool isValid() const { return m_datum.isValid(); }
    bool istUtc() const { return m_utc; }
    QDate datum() const { return m_datum; }
    int stunde() const;
    int minute() const;
    int sekunde() const;
    int millisekunde() const;
    int mikrosekunde() const; // 0 to 999, beyond the milliseconds
    qint64 mikrosDesTages() const { return m_mikrosDesTages; }

    // Microseconds since 1970-01-01 00:00 UTC; local values go through the machine's zone.
    qint64 mikrosSeitEpoche() const;

    // Same wall-clock fields and the same zone flag.
    friend bool operator==(const Zeitpunkt &, const Zeitpunkt &) = default;

private:
    QDate m_datum;
    qint64 m_mikrosDesTages = 0;
    bool m_utc = false;
};

} // namespace ostrel
