#include "anfrage.h"

#include "platform/installation.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <utility>

namespace ostrel::net {

struct Anfragen::Zustand {
    // Released with deleteLater when the client and every request that still runs are gone.
    std::shared_ptr<QNetworkAccessManager> manager{new QNetworkAccessManager, [](QNetworkAccessManager *m) { m->deleteLater(); }};
    QList<QPointer<QObject>> laeufe;
    bool verworfen = false;
};

namespace {

enum class Abbruch { keiner, zeit, verworfen, status, senke, zuGross };

// What a reply with a senke may buffer before the body is handed on.
constexpr qint64 leseHappen = 1024 * 1024;

QString sekunden(std::chrono::milliseconds dauer)
{
    return QString::number(double(dauer.count()) / 1000.0, 'g', 4);
}

// Errors that Qt derives from an HTTP status: the answer itself arrived whole.
bool istStatusFehler(QNetworkReply::NetworkError fehler)
{
    const int code = int(fehler);
    // Qt files a few statuses elsewhere: 400 and 418 as protocol errors, 407 as a proxy error.
    return fehler == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
        || fehler == QNetworkReply::ProtocolInvalidOperationError || fehler == QNetworkReply::ProxyAuthenticationRequiredError;
}

// One request in flight. It lives in the frame of the coroutine that waits for it, and it
// resumes that coroutine through a queued call: never from inside abort() or another caller's
// stack, and never after the frame is gone (a queued call dies with its receiver).
class Lauf : public QObject {
public:
    Lauf(QNetworkReply *antwort, Optionen optionen, bool kopfAnfrage)
        : m_antwort(antwort), m_optionen(std::move(optionen)), m_kopfAnfrage(kopfAnfrage)
    {
        m_gesamt.setSingleShot(true);
        m_uhr.setSingleShot(true);
        connect(&m_gesamt, &QTimer::timeout, this, [this] {
            abbrechen(Abbruch::zeit,
                      QStringLiteral("Keine vollständige Antwort innerhalb von %1 s.").arg(sekunden(*m_optionen.limits.gesamt)));
        });
        connect(&m_uhr, &QTimer::timeout, this, [this] {
            abbrechen(
                Abbruch::zeit,
                m_uhrFuerKopf
                    ? QStringLiteral("Die Antwort begann nicht innerhalb von %1 s.").arg(sekunden(*m_optionen.limits.ersterByte))
                    : QStringLiteral("%1 s lang kamen keine Daten mehr.").arg(sekunden(*m_optionen.limits.stille)));
        });
        // With a senke the body must not pile up in Qt's buffer either.
        if (m_optionen.senke)
            antwort->setReadBufferSize(leseHappen);
        connect(antwort, &QNetworkReply::metaDataChanged, this, [this] { kopfDa(); });
        connect(antwort, &QNetworkReply::readyRead, this, [this] { lesen(); });
        connect(antwort, &QNetworkReply::finished, this, [this] { beendet(); });
        connect(
            antwort, &QNetworkReply::finished, this, [this] { fortsetzen(); }, Qt::QueuedConnection);
        if (antwort->isFinished()) {
            // Finished before anyone listened (a refusal Qt knows at once): go on from the loop.
            beendet();
            QMetaObject::invokeMethod(
                this, [this] { fortsetzen(); }, Qt::QueuedConnection);
            return;
        }

        const Zeitlimits &l = m_optionen.limits;
        if (l.gesamt)
            m_gesamt.start(Installation::gedehnt(*l.gesamt));
        m_uhrFuerKopf = bool(l.ersterByte);
        if (l.ersterByte)
            m_uhr.start(Installation::gedehnt(*l.ersterByte));
        else if (l.stille)
            m_uhr.start(Installation::gedehnt(*l.stille));
    }

    ~Lauf() override
    {
        if (m_antwort) {
            m_antwort->disconnect(this);
            m_antwort->deleteLater();
        }
    }

    void abbrechen(Abbruch grund, const QString &fehler)
    {
        if (m_beendet || !m_antwort)
            return;
        m_abbruch = grund;
        m_fehler = fehler;
        m_antwort->abort();
    }

    bool fertig() const { return m_fertig; }
    void warte(std::coroutine_handle<> wartend) { m_wartend = wartend; }

    Antwort ergebnis() const
    {
        Antwort a;
        if (!m_antwort) {
            a.fehler = QStringLiteral("Die Anfrage ging verloren.");
            return a;
        }
        const QVariant status = m_antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        a.status = status.isValid() ? status.toInt() : 0;
        a.kopfzeilen = m_antwort->rawHeaderPairs();
        a.bytes = m_empfangen;
        switch (m_abbruch) {
        case Abbruch::senke:
        case Abbruch::zuGross:
            a.ausgang = Ausgang::netzFehler;
            a.fehler = m_fehler;
            a.zuGross = m_abbruch == Abbruch::zuGross;
            break;
        case Abbruch::zeit:
            a.ausgang = Ausgang::zeitUeberschritten;
            a.fehler = m_fehler;
            break;
        case Abbruch::verworfen:
            a.ausgang = Ausgang::abgebrochen;
            a.fehler = m_fehler;
            break;
        case Abbruch::status: a.ausgang = Ausgang::beantwortet; break;
        case Abbruch::keiner:
            if (a.status != 0 && istStatusFehler(m_antwort->error()) && !abgeschnitten()) {
                a.ausgang = Ausgang::beantwortet;
                a.koerper = m_koerper;
            } else if (a.status != 0 && istStatusFehler(m_antwort->error())) {
                a.ausgang = Ausgang::netzFehler;
                a.fehler = QStringLiteral("Die Verbindung brach nach %1 von %2 Bytes ab.")
                               .arg(m_empfangen)
                               .arg(m_antwort->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            } else {
                a.ausgang = Ausgang::netzFehler;
                a.fehler = m_antwort->errorString();
            }
            break;
        }
        return a;
    }

private:
    int status() const
    {
        const QVariant s = m_antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return s.isValid() ? s.toInt() : 0;
    }

    // Fewer (or more) bytes than the header announced. Qt 6.4 can report such a body as complete
    // when the connection is cut right after it retried the request; a cut body is a broken
    // connection, whatever Qt says. A compressed answer announces its compressed length, which
    // says nothing about the bytes that Qt hands on unpacked.
    bool abgeschnitten() const
    {
        const QVariant laenge = m_antwort->header(QNetworkRequest::ContentLengthHeader);
        const QByteArray kodierung = m_antwort->rawHeader("Content-Encoding").trimmed().toLower();
        const int s = status();
        if (!laenge.isValid() || m_kopfAnfrage || koerperUnerwuenscht() || s == 204 || s == 304
            || (!kodierung.isEmpty() && kodierung != "identity"))
            return false;
        return m_empfangen != laenge.toLongLong();
    }

    // A redirect that Qt follows is not the answer yet.
    bool koerperUnerwuenscht() const
    {
        const int s = status();
        return m_optionen.koerperNurBei200 && s != 0 && s != 200 && (s < 300 || s > 399);
    }

    void kopfDa()
    {
        if (m_beendet)
            return;
        m_kopfDa = true;
        m_uhrFuerKopf = false;
        if (m_optionen.limits.stille)
            m_uhr.start(Installation::gedehnt(*m_optionen.limits.stille));
        else
            m_uhr.stop();
        if (koerperUnerwuenscht())
            abbrechen(Abbruch::status, QString());
        const QVariant laenge = m_antwort->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid() && m_optionen.hoechstens && laenge.toLongLong() > *m_optionen.hoechstens)
            zuGross();
    }

    void zuGross()
    {
        abbrechen(Abbruch::zuGross, QStringLiteral("Die Antwort ist größer als %1 Bytes.").arg(*m_optionen.hoechstens));
    }

    void lesen()
    {
        if (!m_kopfDa)
            kopfDa();
        if (m_abbruch != Abbruch::keiner || koerperUnerwuenscht()) {
            m_antwort->readAll();
            return;
        }
        const QByteArray stueck = m_antwort->readAll();
        if (stueck.isEmpty())
            return;
        m_empfangen += stueck.size();
        if (m_optionen.hoechstens && m_empfangen > *m_optionen.hoechstens) {
            zuGross();
            return;
        }
        if (!m_optionen.senke)
            m_koerper += stueck;
        else if (!m_optionen.senke(stueck)) {
            abbrechen(Abbruch::senke, QStringLiteral("Die Antwort ließ sich nicht ablegen."));
            return;
        }
        if (!m_beendet && m_optionen.limits.stille)
            m_uhr.start(Installation::gedehnt(*m_optionen.limits.stille));
        if (m_optionen.fortschritt) {
            const QVariant laenge = m_antwort->header(QNetworkRequest::ContentLengthHeader);
            m_optionen.fortschritt(m_empfangen, laenge.isValid() ? laenge.toLongLong() : -1);
        }
    }

    void beendet()
    {
        if (m_beendet)
            return;
        m_gesamt.stop();
        m_uhr.stop();
        if (m_abbruch == Abbruch::keiner && m_antwort->bytesAvailable() > 0)
            lesen();
        m_beendet = true;
    }

    void fortsetzen()
    {
        m_fertig = true;
        if (m_wartend)
            std::exchange(m_wartend, nullptr).resume();
    }

    QPointer<QNetworkReply> m_antwort;
    Optionen m_optionen;
    bool m_kopfAnfrage; // HEAD: the announced length belongs to a body that is not sent
    QTimer m_gesamt;
    QTimer m_uhr;
    QByteArray m_koerper;
    qint64 m_empfangen = 0; // bytes of the body, kept or handed to the senke
    QString m_fehler;
    Abbruch m_abbruch = Abbruch::keiner;
    bool m_kopfDa = false;
    bool m_uhrFuerKopf = false; // the clock runs for the first-byte limit, not the silence limit
    bool m_beendet = false;     // finished was emitted
    bool m_fertig = false;      // the waiting coroutine may go on
    std::coroutine_handle<> m_wartend;
};

struct Ende {
    Lauf &lauf;
    bool await_ready() const noexcept { return lauf.fertig(); }
    void await_suspend(std::coroutine_handle<> wartend) noexcept { lauf.warte(wartend); }
    void await_resume() const noexcept {}
};

struct SpaeterLoeschen {
    void operator()(QObject *objekt) const { objekt->deleteLater(); }
};

QString abgebrochenText()
{
    return QStringLiteral("Die Anfrage wurde abgebrochen.");
}

QNetworkReply *abschicken(QNetworkAccessManager &manager, const QByteArray &methode, const QNetworkRequest &anfrage,
                          const QByteArray &koerper)
{
    if (methode == "GET")
        return manager.get(anfrage);
    if (methode == "POST")
        return manager.post(anfrage, koerper);
    return manager.sendCustomRequest(anfrage, methode, koerper);
}

// A free coroutine with its parameters by value: it keeps the client's state alive itself, so
// the client may be destroyed while the request runs.
QCoro::Task<Antwort> ablauf(std::shared_ptr<Anfragen::Zustand> zustand, QByteArray methode, QNetworkRequest anfrage,
                            QByteArray koerper, Optionen optionen)
{
    if (zustand->verworfen) {
        Antwort a;
        a.ausgang = Ausgang::abgebrochen;
        a.fehler = abgebrochenText();
        co_return a;
    }
    std::unique_ptr<Lauf, SpaeterLoeschen> lauf(
        new Lauf(abschicken(*zustand->manager, methode, anfrage, koerper), std::move(optionen), methode == "HEAD"));
    zustand->laeufe.append(lauf.get());
    co_await Ende{*lauf};
    zustand->laeufe.removeAll(lauf.get());
    co_return lauf->ergebnis();
}

} // namespace

QByteArray Antwort::kopf(QByteArrayView name) const
{
    for (const auto &[schluessel, wert] : kopfzeilen) {
        if (schluessel.compare(name, Qt::CaseInsensitive) == 0)
            return wert;
    }
    return QByteArray();
}

Anfragen::Anfragen() : m_zustand(std::make_shared<Zustand>()) {}

Anfragen::~Anfragen()
{
    dispose();
}

QCoro::Task<Antwort> Anfragen::get(QUrl url, Optionen optionen)
{
    return ablauf(m_zustand, QByteArrayLiteral("GET"), QNetworkRequest(url), QByteArray(), std::move(optionen));
}

QCoro::Task<Antwort> Anfragen::senden(QByteArray methode, QNetworkRequest anfrage, QByteArray koerper, Optionen optionen)
{
    return ablauf(m_zustand, std::move(methode), std::move(anfrage), std::move(koerper), std::move(optionen));
}

void Anfragen::dispose()
{
    m_zustand->verworfen = true;
    // abort() emits finished at once; the waiting coroutines resume later from the event loop.
    const QList<QPointer<QObject>> laeufe = m_zustand->laeufe;
    for (const QPointer<QObject> &lauf : laeufe) {
        if (lauf)
            static_cast<Lauf *>(lauf.data())->abbrechen(Abbruch::verworfen, abgebrochenText());
    }
}

} // namespace ostrel::net
