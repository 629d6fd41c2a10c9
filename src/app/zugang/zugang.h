#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace ostrel {

// The access-key screen: a new own key for the AI service is typed, tested against the service,
// stored on this device with its expiry date, or the own key is removed so that the built-in one
// applies again. The key typed is held only here and in its field; no text this model hands out
// contains it.
class Zugang : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "Aktiv: …" or that no key is stored.
    Q_PROPERTY(QString info READ info NOTIFY zustandChanged)
    Q_PROPERTY(QString erklaerung READ erklaerung CONSTANT)
    // The field's hint: the vendor's prefix and "…".
    Q_PROPERTY(QString hinweis READ hinweis CONSTANT)
    Q_PROPERTY(bool eigenerSchluessel READ eigenerSchluessel NOTIFY zustandChanged)
    // The expiry date as "yyyy-MM-dd", empty for none.
    Q_PROPERTY(QString gueltigBis READ gueltigBis WRITE setGueltigBis NOTIFY gueltigBisChanged)
    // The input, trimmed, is not empty.
    Q_PROPERTY(bool eingegeben READ eingegeben NOTIFY eingabeChanged)
    Q_PROPERTY(bool testLaeuft READ testLaeuft NOTIFY meldungChanged)
    Q_PROPERTY(QString meldung READ meldung NOTIFY meldungChanged)
    Q_PROPERTY(bool erfolg READ erfolg NOTIFY meldungChanged)

public:
    explicit Zugang(QObject *parent = nullptr);

    QString info() const;
    static QString erklaerung();
    static QString hinweis();
    bool eigenerSchluessel() const;
    QString gueltigBis() const { return m_gueltigBis; }
    void setGueltigBis(const QString &datum);
    bool eingegeben() const { return !m_eingabe.trimmed().isEmpty(); }
    bool testLaeuft() const { return m_testLaeuft; }
    QString meldung() const { return m_meldung; }
    bool erfolg() const { return m_erfolg; }

    // Every change of the field's text; it clears the message.
    Q_INVOKABLE void eingabeAendern(const QString &text);

    Q_INVOKABLE void testen();
    // Tests, and only a key that works is stored; then the screen closes (`gespeichert`).
    Q_INVOKABLE void pruefenUndSpeichern();
    Q_INVOKABLE void entfernen();

Q_SIGNALS:
    void zustandChanged();
    void gueltigBisChanged();
    void eingabeChanged();
    void meldungChanged();
    // The key is stored and in use: the screen closes. `eingabeLeeren`: the field must forget it.
    void gespeichert();
    void eingabeLeeren();

private:
    static QCoro::Task<void> testeFuer(QPointer<Zugang> self, QString schluessel, bool speichern);
    static QCoro::Task<void> entferneFuer(QPointer<Zugang> self);

    void setzeMeldung(const QString &text, bool erfolg);

    QString m_eingabe;
    QString m_gueltigBis;
    bool m_testLaeuft = false;
    QString m_meldung;
    bool m_erfolg = false;
};

} // namespace ostrel
