#pragma once

#include <QDate>
#include <QString>

#include <memory>

class QIODevice;

namespace ostrel {

// One all-day appointment of a calendar file.
struct Termin {
    QDate tag;
    // The same for the same matter in every file, so that a second import updates the appointment
    // instead of adding another.
    QString uid;
    QString zusammenfassung;
    QString ort;
    QString beschreibung;
};

// An iCalendar file (RFC 5545) that calendar programs import, written appointment by appointment
// so that a long list never stands in memory as one text. libical writes each event, with the
// escaping and the line folding the standard asks for.
class Kalender {
public:
    // Writes the calendar's head into `ziel`, which must stay open while the calendar is written.
    explicit Kalender(QIODevice &ziel);
    ~Kalender();
    Kalender(const Kalender &) = delete;
    Kalender &operator=(const Kalender &) = delete;

    void eintragen(const Termin &termin);
    // Writes the calendar's end; false when the device refused any part of the file.
    bool abschliessen();

private:
    void schreiben(const QByteArray &text);

    QIODevice &m_ziel;
    bool m_ok = true;
};

} // namespace ostrel
