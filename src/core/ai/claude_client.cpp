/*
 * Sends a photo of a nameplate or a dictated text to the AI service and turns the answer into
 * typed values. Both ways run alike: check the key, build the JSON body, send it with retries,
 * take the inner JSON out of the answer's text block, report the token use, then read the values.
 * Failures become an ExtractionException with a German sentence for the user, a flag for whether
 * another try makes sense and, where known, the technical cause. The coroutines share one Kern
 * with the extractor, and dispose() sets its flag to stop them.
 */
#include "claude_client.h"

#include "ai/ai_dienst.h"
#include "ai/diktat_schema.h"
#include "ai/nameplate_schema.h"
#include "ai/verbrauchs_hook.h"
#include "net/anfrage.h"
#include "platform/installation.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <string>

namespace ostrel {

// Held by shared_ptr from the extractor and from each running coroutine, so it outlives an
// extractor that is dropped during a request.
struct ClaudeNameplateExtractor::Kern {
    QString apiKey;
    net::Anfragen anfragen;
    // Set by dispose() and never cleared; tested before every attempt and every wait.
    bool verworfen = false;
    // The waits between attempts that run now; dispose ends them at once.
    QList<QPointer<QTimer>> uhren;
};

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Applies to one attempt: three that time out take 360 s, with the waits in between on top.
constexpr milliseconds versuchsDauer = seconds(120);

// For a 200 answer whose content cannot be read. The flag says that a new try may help, but the
// retry loop does not make one: the exception leaves it at once.
ExtractionException nichtLesbar(const QString &ursache)
{
    return ExtractionException(QStringLiteral("Die Antwort war nicht lesbar. Bitte erneut versuchen."), true, ursache);
}

ExtractionException unterbrochen(const QString &ursache)
{
    return ExtractionException(QStringLiteral("Die Verbindung wurde unterbrochen. Bitte erneut versuchen."), true, ursache);
}

// Qt names the failed handshake in its error text; the outcome of a request has no finer kind.
bool istTlsFehler(const QString &fehler)
{
    return fehler.contains(QLatin1String("SSL"), Qt::CaseInsensitive)
        || fehler.contains(QLatin1String("TLS"), Qt::CaseInsensitive);
}

// The sentence for an attempt that got no answer.
ExtractionException verbindungsFehler(const net::Antwort &antwort)
{
    switch (antwort.ausgang) {
    case net::Ausgang::zeitUeberschritten:
        return ExtractionException(
            QStringLiteral("Der Auswertungsdienst hat nicht rechtzeitig geantwortet. Bitte erneut versuchen."), true,
            antwort.fehler);
    case net::Ausgang::abgebrochen: return unterbrochen(antwort.fehler);
    case net::Ausgang::netzFehler:
    case net::Ausgang::beantwortet: break;
    }
    // A status line arrived, but the body broke off.
    if (antwort.status != 0)
        return unterbrochen(antwort.fehler);
    if (istTlsFehler(antwort.fehler))
        return ExtractionException(QStringLiteral("Keine sichere Verbindung zum Auswertungsdienst möglich. Bitte Netz "
                                                  "prüfen und erneut versuchen."),
                                   true, antwort.fehler);
    return ExtractionException(QStringLiteral("Keine Verbindung zum Auswertungsdienst. Bitte Internetverbindung "
                                              "prüfen. Das Foto bleibt gespeichert und kann später ausgewertet werden."),
                               true, antwort.fehler);
}

// The service's own error text: "error"."message" of a JSON body; empty otherwise.
QString dienstMeldung(const QByteArray &koerper)
{
    // A body that is no JSON, such as a proxy's HTML page, yields an empty text, so the error for
    // the status still reaches the user. {"error":{"message":"Overloaded"}} yields Overloaded.
    try {
        const Json json = json::parse(koerper);
        if (!json.is_object())
            return {};
        const auto fehler = json.find("error");
        if (fehler == json.end() || !fehler->is_object())
            return {};
        const auto text = fehler->find("message");
        if (text == fehler->end() || !text->is_string())
            return {};
        return QString::fromStdString(text->get<std::string>());
    } catch (const LeseFehler &) {
        return {};
    }
}

QCoro::Task<void> warten(std::shared_ptr<ClaudeNameplateExtractor::Kern> kern, milliseconds nominal)
{
    // After dispose() nobody would cut a new timer short, so none is started.
    if (kern->verworfen)
        co_return;
    QTimer uhr;
    uhr.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, and a service that asked for a pause must get all
    // of it.
    uhr.setTimerType(Qt::PreciseTimer);
    uhr.start(Installation::gedehnt(nominal));
    // The timer lives in this coroutine's frame; the QPointer turns null should the frame be
    // destroyed during the wait, and such entries are swept out below.
    kern->uhren.append(QPointer<QTimer>(&uhr));
    co_await uhr;
    kern->uhren.removeAll(QPointer<QTimer>(&uhr));
    kern->uhren.removeAll(QPointer<QTimer>());
}

// Qt files a few statuses (400, 407, 418) as protocol errors rather than as answers, and the
// request then counts as failed although its status line arrived. The status decides all the
// same; the body is lost then, and with it the service's own text.
bool mitFehlerstatus(const net::Antwort &antwort)
{
    // A failed request with status 200 is a body that broke off, not an error answer; it stays
    // below 300 and is treated as a lost connection.
    return antwort.ausgang == net::Ausgang::netzFehler && antwort.status >= 300;
}

int zufallMs()
{
    // 0 to 499 ms, added to the wait so that clients that failed together do not all return
    // together.
    return int(QRandomGenerator::global()->bounded(500));
}

// Sends one body with up to three attempts and delivers the answer of a 200 as a JSON object.
QCoro::Task<Json> sendeMitWiederholung(std::shared_ptr<ClaudeNameplateExtractor::Kern> kern, QByteArray koerper, AiAufruf aufruf)
{
    // No end condition: the loop is left by the answer or by a throw. With a 503 each time,
    // attempts 1 and 2 are followed by a wait and attempt 3 throws; a 401 throws on attempt 1.
    for (int versuch = 1;; ++versuch) {
        // dispose() also ends a running wait early, and the coroutine then arrives here.
        if (kern->verworfen)
            throw unterbrochen(QStringLiteral("Der Client wurde geschlossen."));
        net::Optionen optionen;
        optionen.limits.gesamt = versuchsDauer;
        const net::Antwort antwort = co_await kern->anfragen.senden("POST", AiDienst::anfrage(kern->apiKey), koerper, optionen);
        QByteArray retryAfter;
        if (antwort.beantwortet() || mitFehlerstatus(antwort)) {
            if (antwort.status == 200)
                co_return ClaudeNameplateExtractor::huelle(antwort.koerper);
            ExtractionException fehler = ClaudeNameplateExtractor::fehlerFuerStatus(antwort.status, antwort.koerper, aufruf);
            if (!fehler.wiederholbar() || versuch >= ClaudeNameplateExtractor::maxVersuche)
                throw fehler;
            retryAfter = antwort.kopf("retry-after");
        } else {
            // Closed by its owner: no further attempt can get through.
            if (versuch >= ClaudeNameplateExtractor::maxVersuche || kern->verworfen)
                throw verbindungsFehler(antwort);
        }
        co_await warten(kern, ClaudeNameplateExtractor::warteZeit(versuch, retryAfter, zufallMs()));
    }
}

QByteArray alsText(const Json &koerper)
{
    return QByteArray::fromStdString(koerper.dump());
}

// Parameters are taken by value because the coroutine goes on after the caller's arguments are
// gone.
QCoro::Task<NameplateExtraction> extrahieren(std::shared_ptr<ClaudeNameplateExtractor::Kern> kern, BildDaten bild, QString modell)
{
    if (kern->apiKey.trimmed().isEmpty())
        throw ClaudeNameplateExtractor::keinSchluessel();
    // Covers every attempt and the waits between them, not just the answered request.
    QElapsedTimer uhr;
    uhr.start();
    const QByteArray koerper = alsText(ClaudeNameplateExtractor::buildRequest(bild, modell));
    const Json antwort = co_await sendeMitWiederholung(kern, koerper, AiAufruf::typenschild);
    const milliseconds dauer(uhr.elapsed());
    const Json inneres = ClaudeNameplateExtractor::strukturierteAntwort(antwort, AiAufruf::typenschild);
    // The service has billed the answer once it is readable, whatever its values hold.
    co_await VerbrauchsHook::melden(ClaudeNameplateExtractor::verbrauch(antwort));
    co_return ClaudeNameplateExtractor::typenschildLesen(inneres, antwort, dauer);
}

// Same path as extrahieren(), without the time measurement. mitHaken goes into both the request
// and the reading, which have to agree on it.
QCoro::Task<DiktatErgebnis> diktatAuswerten(std::shared_ptr<ClaudeNameplateExtractor::Kern> kern, QString text, bool mitHaken,
                                            QString modell)
{
    if (kern->apiKey.trimmed().isEmpty())
        throw ClaudeNameplateExtractor::keinSchluessel();
    const QByteArray koerper = alsText(DiktatSchema::anfrage(text, mitHaken, modell));
    const Json antwort = co_await sendeMitWiederholung(kern, koerper, AiAufruf::diktat);
    const Json inneres = ClaudeNameplateExtractor::strukturierteAntwort(antwort, AiAufruf::diktat);
    co_await VerbrauchsHook::melden(ClaudeNameplateExtractor::verbrauch(antwort));
    co_return ClaudeNameplateExtractor::diktatLesen(inneres, mitHaken);
}

} // namespace

ClaudeNameplateExtractor::ClaudeNameplateExtractor(QString apiKey) : m_kern(std::make_shared<Kern>())
{
    // The key is later written into a header as it is, so a line break pasted along with it must
    // go here.
    m_kern->apiKey = apiKey.trimmed();
}

ClaudeNameplateExtractor::~ClaudeNameplateExtractor()
{
    dispose();
}

QCoro::Task<NameplateExtraction> ClaudeNameplateExtractor::extract(BildDaten bild, QString modell)
{
    // The coroutine holds the state, not the extractor: a screen may drop its extractor while a
    // request still runs.
    return extrahieren(m_kern, std::move(bild), std::move(modell));
}

QCoro::Task<DiktatErgebnis> ClaudeNameplateExtractor::diktatAuswerten(QString text, bool mitHaken, QString modell)
{
    return ostrel::diktatAuswerten(m_kern, std::move(text), mitHaken, std::move(modell));
}

void ClaudeNameplateExtractor::dispose()
{
    // Set before the requests are closed, so that a coroutine woken by that finds the flag and
    // does not try again.
    m_kern->verworfen = true;
    m_kern->anfragen.dispose();
    // Firing at 0 ms wakes each waiting coroutine on a later turn of the event loop; a stopped
    // timer would leave it suspended. The list does not change during this loop, as the waits
    // remove their entries only once resumed.
    for (const QPointer<QTimer> &uhr : std::as_const(m_kern->uhren)) {
        if (uhr)
            uhr->start(0);
    }
}

Json ClaudeNameplateExtractor::buildRequest(const BildDaten &bild, const QString &modell)
{
    Json koerper = Json::object();
    koerper["model"] = modell.toStdString();
    // An answer that hits this limit comes back with stop_reason max_tokens, which
    // strukturierteAntwort() turns into an error.
    koerper["max_tokens"] = 8000;
    Json system = Json::object();
    system["type"] = "text";
    system["text"] = NameplateSchema::systemPrompt().toStdString();
    // Marks the system prompt for the service's prompt cache. The photo comes later in the
    // request, so a new photo leaves the cached part valid.
    system["cache_control"] = Json{{"type", "ephemeral"}};
    koerper["system"] = Json::array({system});
    Json format = Json::object();
    format["type"] = "json_schema";
    format["schema"] = NameplateSchema::build();
    Json ausgabe = Json::object();
    ausgabe["effort"] = "medium";
    ausgabe["format"] = std::move(format);
    koerper["output_config"] = std::move(ausgabe);

    Json quelle = Json::object();
    quelle["type"] = "base64";
    quelle["media_type"] = bild.mediaType.toStdString();
    quelle["data"] = bild.base64.toStdString();
    Json bildBlock = Json::object();
    bildBlock["type"] = "image";
    bildBlock["source"] = std::move(quelle);
    Json textBlock = Json::object();
    textBlock["type"] = "text";
    textBlock["text"] = NameplateSchema::userPrompt().toStdString();
    Json nachricht = Json::object();
    nachricht["role"] = "user";
    nachricht["content"] = Json::array({std::move(bildBlock), std::move(textBlock)});
    koerper["messages"] = Json::array({std::move(nachricht)});
    return koerper;
}

milliseconds ClaudeNameplateExtractor::warteZeit(int versuch, const QByteArray &retryAfter, int zufallMs)
{
    const QByteArray wert = retryAfter.trimmed();
    // At most two digits, so toInt() cannot overflow. A date, which the header may hold as well,
    // fails the digit test.
    bool zahl = !wert.isEmpty() && wert.size() <= 2;
    for (const char c : wert)
        zahl = zahl && c >= '0' && c <= '9';
    if (zahl) {
        const int sekunden = wert.toInt();
        // "30" gives exactly 30 s without the random part; "0", "90" or "120" fall through to the
        // steps below.
        if (sekunden >= 1 && sekunden <= 60)
            return std::chrono::seconds(sekunden);
    }
    // Doubles with every attempt: 1000 to 1499 ms after the first, 2000 to 2499 ms after the
    // second. The clamps keep the shift and the random part in range for odd arguments.
    const int n = std::clamp(versuch, 1, maxVersuche);
    return milliseconds((1000LL << (n - 1)) + std::clamp(zufallMs, 0, 499));
}

// The flag given to each exception steers sendeMitWiederholung(): 429 and everything from 500 up
// is tried again, while the other statuses end the call, since the same body would probably meet
// the same answer.
ExtractionException ClaudeNameplateExtractor::fehlerFuerStatus(int status, const QByteArray &koerper, AiAufruf aufruf)
{
    const QString detail = dienstMeldung(koerper);
    switch (status) {
    case 400:
        return ExtractionException(QStringLiteral("Die Anfrage wurde abgelehnt. Technische Meldung: ") + detail, false, detail);
    case 401:
        return ExtractionException(
            QStringLiteral("Der API-Schlüssel ist ungültig oder wurde widerrufen. Bitte in der Anthropic-Konsole einen "
                           "neuen erzeugen und die App damit neu bauen."),
            false, detail);
    case 403:
        return ExtractionException(QStringLiteral("Der API-Schlüssel hat keine Berechtigung für dieses Modell."), false, detail);
    case 413:
        // A dictation carries no photo: its body grows only with the text.
        return ExtractionException(aufruf == AiAufruf::diktat ? QStringLiteral("Der Text ist zu lang für die Übertragung.")
                                                              : QStringLiteral("Das Foto ist zu groß für die Übertragung."),
                                   false, detail);
    case 429: return ExtractionException(QStringLiteral("Das Anfragekontingent ist vorübergehend erschöpft."), true, detail);
    default: break;
    }
    if (status >= 500)
        return ExtractionException(
            QStringLiteral("Der Auswertungsdienst ist vorübergehend nicht erreichbar (Fehler %1).").arg(status), true, detail);
    // Without the service's text the sentence ends after the status.
    const QString satz = QStringLiteral("Unerwartete Antwort des Auswertungsdienstes (Fehler %1).").arg(status);
    return ExtractionException(detail.isEmpty() ? satz : satz + u' ' + detail, false, detail);
}

Json ClaudeNameplateExtractor::huelle(const QByteArray &koerper)
{
    Json antwort;
    try {
        antwort = json::parse(koerper);
    } catch (const LeseFehler &e) {
        throw nichtLesbar(QString::fromUtf8(e.what()));
    }
    if (!antwort.is_object())
        throw nichtLesbar(QStringLiteral("Die Antwort ist kein JSON-Objekt."));
    return antwort;
}

// Unpacks the inner JSON: an answer whose content holds a block with type "text" and the text
// {"a":1} gives the object with a = 1.
Json ClaudeNameplateExtractor::strukturierteAntwort(const Json &antwort, AiAufruf aufruf)
{
    // Looked at before the content, because a cut-off answer would otherwise fail as unreadable
    // JSON and hide the real reason. A missing or other stop_reason passes.
    const auto stopp = antwort.find("stop_reason");
    if (stopp != antwort.end() && stopp->is_string()) {
        const std::string grund = stopp->get<std::string>();
        if (grund == "refusal")
            throw ExtractionException(aufruf == AiAufruf::diktat
                                          ? QStringLiteral("Das Modell hat die Auswertung abgelehnt.")
                                          : QStringLiteral("Das Modell hat die Auswertung dieses Bildes abgelehnt. "
                                                           "Bitte prüfen, ob wirklich ein Typenschild fotografiert wurde."),
                                      false);
        if (grund == "max_tokens")
            throw ExtractionException(aufruf == AiAufruf::diktat
                                          ? QStringLiteral("Die Antwort wurde abgeschnitten. Bitte einen kürzeren Text "
                                                           "verwenden oder erneut versuchen.")
                                          : QStringLiteral("Die Antwort wurde abgeschnitten. Bitte erneut versuchen."),
                                      true);
    }
    const Json *textBlock = nullptr;
    const auto inhalt = antwort.find("content");
    if (inhalt != antwort.end() && inhalt->is_array()) {
        for (const Json &block : *inhalt) {
            // The first text block counts; blocks of other types before it are skipped. contains()
            // has to come before [], which must not be used with a missing key on a const object.
            if (block.is_object() && block.contains("type") && block["type"] == "text") {
                textBlock = &block;
                break;
            }
        }
    }
    if (!textBlock)
        throw ExtractionException(QStringLiteral("Die Antwort enthielt kein Ergebnis. Bitte erneut versuchen."), true);
    const auto text = textBlock->find("text");
    if (text == textBlock->end() || !text->is_string())
        throw nichtLesbar(QStringLiteral("Der Textblock hat keinen Text."));
    try {
        // A reference to the string inside antwort, which outlives the parse, so a long text is
        // not copied.
        const std::string &roh = text->get_ref<const std::string &>();
        return json::parse(QByteArrayView(roh.data(), qsizetype(roh.size())));
    } catch (const LeseFehler &e) {
        throw nichtLesbar(QString::fromUtf8(e.what()));
    }
}

TokenVerbrauch ClaudeNameplateExtractor::verbrauch(const Json &antwort)
{
    const auto usage = antwort.find("usage");
    TokenVerbrauch v = TokenVerbrauch::fromJson(usage != antwort.end() ? *usage : Json());
    const auto modell = antwort.find("model");
    if (modell != antwort.end() && modell->is_string())
        v.model = QString::fromStdString(modell->get<std::string>());
    return v;
}

NameplateExtraction ClaudeNameplateExtractor::typenschildLesen(const Json &inneres, const Json &antwort, milliseconds dauer)
{
    NameplateExtraction ergebnis;
    try {
        ergebnis = NameplateExtraction::fromAnswer(inneres);
    } catch (const LeseFehler &e) {
        throw nichtLesbar(QString::fromUtf8(e.what()));
    }
    // Taken from the same answer as the report to VerbrauchsHook, so both carry the same figures.
    const TokenVerbrauch v = verbrauch(antwort);
    ergebnis.model = v.model;
    ergebnis.inputTokens = v.inputTokens;
    ergebnis.outputTokens = v.outputTokens;
    ergebnis.cacheCreationInputTokens = v.cacheCreationInputTokens;
    ergebnis.cacheReadInputTokens = v.cacheReadInputTokens;
    ergebnis.dauer = dauer;
    return ergebnis;
}

// Adds no token figures: for dictations they go to VerbrauchsHook alone. Values that cannot be
// read are reported as an unreadable answer.
DiktatErgebnis ClaudeNameplateExtractor::diktatLesen(const Json &inneres, bool mitHaken)
{
    try {
        return DiktatErgebnis::ausAntwort(inneres, mitHaken);
    } catch (const LeseFehler &e) {
        throw nichtLesbar(QString::fromUtf8(e.what()));
    }
}

// Final, because the key is fixed when the extractor is made and every further call would fail
// alike.
ExtractionException ClaudeNameplateExtractor::keinSchluessel()
{
    return ExtractionException(QStringLiteral("Kein API-Schlüssel hinterlegt. Die App muss mit einem eingebauten "
                                              "Schlüssel in der Build-Einstellung ANTHROPIC_API_KEY gebaut werden."),
                               false);
}

} // namespace ostrel
