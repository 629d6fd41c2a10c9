/*
 * Streams a calendar to a device: the constructor writes the head, eintragen() one event per call,
 * and abschliessen() the closing line, so it has to come last. All output passes through
 * schreiben(), which remembers the first failure in m_ok until abschliessen() reports it.
 */
#include "kalender.h"

#include <QIODevice>

#include <libical/ical.h>

#include <ctime>

namespace ostrel {

namespace {

// Freeing the component also frees the properties added to it, so these need no owner of their
// own.
struct KomponenteFrei {
    void operator()(icalcomponent *k) const { icalcomponent_free(k); }
};
using Komponente = std::unique_ptr<icalcomponent, KomponenteFrei>;

icaltimetype tagVon(QDate tag)
{
    // The null date is already marked as a date without a time, which makes libical write a bare
    // day.
    icaltimetype t = icaltime_null_date();
    t.year = tag.year();
    t.month = tag.month();
    t.day = tag.day();
    return t;
}

void text(icalcomponent *ereignis, icalproperty *(*neu)(const char *), const QString &wert)
{
    if (!wert.isEmpty())
        icalcomponent_add_property(ereignis, neu(wert.toUtf8().constData()));
}

} // namespace

Kalender::Kalender(QIODevice &ziel) : m_ziel(ziel)
{
    schreiben("BEGIN:VCALENDAR\r\n"
              "VERSION:2.0\r\n"
              "PRODID:-//Ostrel//Pruefbuch//DE\r\n"
              "CALSCALE:GREGORIAN\r\n"
              "METHOD:PUBLISH\r\n");
}

Kalender::~Kalender() = default;

void Kalender::eintragen(const Termin &termin)
{
    const Komponente ereignis(icalcomponent_new_vevent());
    icalcomponent *e = ereignis.get();
    icalcomponent_add_property(e, icalproperty_new_uid(termin.uid.toUtf8().constData()));
    icalcomponent_add_property(
        e, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone())));
    // An all-day appointment: the day as a date, and the end the day after, which the standard
    // counts as not part of it.
    icalcomponent_add_property(e, icalproperty_new_dtstart(tagVon(termin.tag)));
    icalcomponent_add_property(e, icalproperty_new_dtend(tagVon(termin.tag.addDays(1))));
    text(e, icalproperty_new_summary, termin.zusammenfassung);
    text(e, icalproperty_new_location, termin.ort);
    text(e, icalproperty_new_description, termin.beschreibung);
    // Transparent means that the appointment does not mark the day as busy.
    icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    // The "_r" variant hands the buffer to the caller, hence the explicit release below.
    char *ics = icalcomponent_as_ical_string_r(e);
    schreiben(QByteArray(ics));
    icalmemory_free_buffer(ics);
}

bool Kalender::abschliessen()
{
    schreiben("END:VCALENDAR\r\n");
    return m_ok;
}

void Kalender::schreiben(const QByteArray &text)
{
    // A short write counts as a failure, and after one the && keeps anything further from being
    // written.
    m_ok = m_ok && m_ziel.write(text) == text.size();
}

} // namespace ostrel
