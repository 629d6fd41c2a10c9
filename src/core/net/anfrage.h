#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel::net {

// Time limits of one request, as the caller names them; each is stretched by OSTREL_ZEITFAKTOR
// here, so callers write the nominal values.
struct Zeitlimits {
    // The whole request, from sending to the last byte.
    std::optional<std::chrono::milliseconds> gesamt;
    // From sending until the answer begins (status line and header).
    std::optional<std::chrono::milliseconds> ersterByte;
    // Without a new chunk of the body, counted from the start of the answer (from sending when
    // there is no first-byte limit) and again from every chunk.
    std::optional<std::chrono::milliseconds> stille;
};

// Called after every chunk of the body: bytes so far and the announced length (-1 when the
// server announced none).
using Fortschritt = std::function<void(qint64 empfangen, qint64 angekuendigt)>;

struct Optionen {
    Zeitlimits limits;
    Fortschritt fortschritt;
    // Ends the transfer as soon as the header shows a status other than 200: the body of an
    // error answer is of no use to a download and may be large or never end.
    bool koerperNurBei200 = false;
    // Where the body goes as it arrives, instead of into Antwort::koerper, so that memory stays
    // bounded whatever the size. False ends the transfer (Ausgang::netzFehler): the caller knows
    // why.
    std::function<bool(QByteArrayView stueck)> senke;
    // The most bytes the body may have; a longer one (announced or arriving) ends the transfer
    // with Antwort::zuGross.
    std::optional<qint64> hoechstens;
};

enum class Ausgang {
    beantwortet,        // the server answered with a status and the body arrived whole
    zeitUeberschritten, // one of the limits above passed
    abgebrochen,        // the client was disposed of while the request ran
    netzFehler,         // no connection, refused, or broken before the answer was complete
};

struct Antwort {
    Ausgang ausgang = Ausgang::netzFehler;
    int status = 0; // HTTP status, 0 without an answer
    QByteArray koerper;
    QList<QPair<QByteArray, QByteArray>> kopfzeilen;
    QString fehler;       // what went wrong, for an exception's cause; empty when answered
    qint64 bytes = 0;     // bytes of the body received, also those given to a senke
    bool zuGross = false; // the body passed Optionen::hoechstens

    bool beantwortet() const { return ausgang == Ausgang::beantwortet; }
    // The value of a header line, the name compared without regard to case; empty if absent.
    QByteArray kopf(QByteArrayView name) const;
};

// One HTTP client. Every request it sends has its own time limits; `dispose` (and the
// destructor) aborts the requests in flight, whose coroutines then resume with
// Ausgang::abgebrochen. The network manager and the replies are released with deleteLater once
// no request needs them, so a coroutine is never resumed from a deleted object.
class Anfragen {
public:
    Anfragen();
    ~Anfragen();
    Anfragen(const Anfragen &) = delete;
    Anfragen &operator=(const Anfragen &) = delete;

    QCoro::Task<Antwort> get(QUrl url, Optionen optionen);
    QCoro::Task<Antwort> senden(QByteArray methode, QNetworkRequest anfrage, QByteArray koerper, Optionen optionen);

    // Aborts every request in flight; later requests end at once as abgebrochen.
    void dispose();

    struct Zustand;

private:
    std::shared_ptr<Zustand> m_zustand;
};

} // namespace ostrel::net
