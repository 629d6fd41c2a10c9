#pragma once

#include "http_stellvertreter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <optional>

namespace ostrel::fake {

enum class Usage { mitCache, null, fehlt };

// How a 200 answer of the service is made up.
struct Nachricht {
    QByteArray stopReason = "end_turn";
    bool nichtTextZuerst = false; // a thinking block before the text block
    Usage usage = Usage::mitCache;
    QByteArray model = "claude-sonnet-5";
};

// A stand-in for the AI service's Messages API on 127.0.0.1. Like the real one it insists on the
// key header, the version header and the content type, and on "model", "max_tokens" and
// "messages" in the body; it answers errors in the service's error form with a request id.
// A test scripts the answers one request at a time and reads back what arrived. Without a script
// it answers like a service that read a plausible nameplate, a dictation or the key test's "ok",
// or as `vorgabe` says. The screenshot tour reads its series from it too, which is why the
// program links it. Runs on the event loop of the thread that created it.
class AiServer : public HttpStellvertreter {
public:
    using Kopfzeilen = fake::Kopfzeilen;
    using Json = nlohmann::ordered_json;

    enum class Verhalten {
        normal,  // header, body, close
        stumm,   // takes the request and never answers
        abbruch, // header and half of the body, then the connection is cut
    };

    struct Antwort {
        int status = 200;
        QByteArray koerper;
        Kopfzeilen kopfzeilen; // besides Content-Type, Content-Length and Connection
        QByteArray typ = "application/json";
        Verhalten verhalten = Verhalten::normal;
    };

    // What arrived, as it arrived.
    struct Anfrage : HttpAnfrage {
        qint64 eingangMs = 0; // since the server was created

        // The body as JSON; discarded (is_discarded()) when it is none.
        Json json() const;
    };

    // The answer to a valid request once the script is used up.
    using Vorgabe = std::function<Antwort(const Anfrage &)>;

    // `schluessel`: the only key accepted.
    explicit AiServer(QByteArray schluessel = "sk-ant-test-0000-schluessel");
    ~AiServer() override;

    QString basisUrl() const; // "http://127.0.0.1:PORT", as OSTREL_AI_URL takes it

    // The next valid request gets the first answer not yet used; once none is left, the standard
    // answer. A request that breaks the service's rules gets its error and uses no answer.
    void folge(Antwort antwort);
    // Replaces the standard answers; an empty one brings them back.
    void vorgabe(Vorgabe vorgabe);
    // While held, every request waits with the answer it drew on arrival, so that a run can be
    // seen under way; letting go answers the waiting ones in the order they came.
    void halten(bool halten);
    const QList<Anfrage> &anfragen() const { return m_anfragen; }

    // The service's error form with a request id, also as "request-id" header.
    static Antwort fehler(int status, const QByteArray &typ, const QByteArray &meldung, Kopfzeilen extra = {});
    // A message whose text block holds `text` (normally the structured answer as JSON).
    static Antwort nachricht(const QByteArray &text, Nachricht art = {});
    static Antwort nachricht(const Json &inneres, Nachricht art = {});

    // The structured answers the stand-in gives without a script.
    static Json beispielTypenschild();
    static Json beispielDiktat();

protected:
    void beantworten(QTcpSocket *verbindung, const HttpAnfrage &anfrage) override;
    void abweisen(QTcpSocket *verbindung, Abweisung grund) override;

private:
    Antwort antwortAuf(const Anfrage &anfrage);
    static Antwort standardAntwort(const Json &koerper);
    static void senden(QTcpSocket *verbindung, const Antwort &antwort);

    QByteArray m_schluessel;
    std::deque<Antwort> m_folge;
    Vorgabe m_vorgabe;
    bool m_halten = false;
    struct Wartend {
        QPointer<QTcpSocket> verbindung;
        Antwort antwort;
    };
    QList<Wartend> m_wartend;
    QList<Anfrage> m_anfragen;
    QElapsedTimer m_uhr;
    int m_nummer = 0;
};

} // namespace ostrel::fake
