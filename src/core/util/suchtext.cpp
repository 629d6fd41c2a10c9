#include "suchtext.h"

namespace ostrel::suchtext {

namespace {

constexpr char32_t trema = 0x0308; // the two dots of ä, ö, ü as a combining mark

// The white space that texts from outside carry (as `leerraum` knows it): ASCII blanks, tabs and
// line breaks and the Unicode spaces.
bool istLeerraum(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
    }
}

// Folds one code point after another. What happens to an "e" depends on the letter before it:
// after a or o, and after a u that follows no vowel, it is the e of a spelled-out umlaut.
class Falter {
public:
    explicit Falter(qsizetype laenge) { m_aus.reserve(laenge); }

    void zeichen(char32_t c)
    {
        if (c < 0x80) {
            ascii(c);
            return;
        }
        if (istLeerraum(c))
            return;
        c = QChar::toCaseFolded(c);
        if (c < 0x80) { // the Kelvin sign and such fold to ASCII letters
            ascii(c);
            return;
        }
        if (c == U'ß') {
            m_aus.append(QStringLiteral("ss"));
            m_vor = Vor::sonst;
            return;
        }
        if (QChar::category(c) == QChar::Mark_NonSpacing) {
            // The dots make the letter before an umlaut: "äe" is "ae", not "a".
            if (c == trema && m_vor == Vor::dehnbar)
                m_vor = Vor::vokal;
            return;
        }
        if (QChar::decompositionTag(c) == QChar::Canonical) {
            const QString teile = QChar::decomposition(c);
            for (qsizetype i = 0; i < teile.size(); ++i)
                zeichen(naechstes(teile, i));
            return;
        }
        anhaengen(c);
        m_vor = Vor::sonst;
    }

    QString ergebnis() && { return std::move(m_aus); }

    // The code point at `i`, a surrogate pair as one; `i` ends on its last unit.
    static char32_t naechstes(QStringView text, qsizetype &i)
    {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            return QChar::surrogateToUcs4(c, text[i]);
        }
        return c.unicode();
    }

private:
    // dehnbar: an "e" now would be the e of ae, oe, ue; vokal: a vowel that takes no such e.
    enum class Vor { sonst, vokal, dehnbar };

    void ascii(char32_t c)
    {
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        switch (c) {
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case ' ': return;
        case 'a':
        case 'o': m_vor = Vor::dehnbar; break;
        case 'u': m_vor = m_vor == Vor::sonst ? Vor::dehnbar : Vor::vokal; break;
        case 'e':
            if (m_vor == Vor::dehnbar) {
                m_vor = Vor::vokal;
                return;
            }
            m_vor = Vor::vokal;
            break;
        case 'i':
        case 'q':
        case 'y': m_vor = Vor::vokal; break;
        default: m_vor = Vor::sonst; break;
        }
        m_aus.append(QChar(char16_t(c)));
    }

    void anhaengen(char32_t c)
    {
        if (QChar::requiresSurrogates(c)) {
            m_aus.append(QChar(QChar::highSurrogate(c)));
            m_aus.append(QChar(QChar::lowSurrogate(c)));
        } else {
            m_aus.append(QChar(char16_t(c)));
        }
    }

    QString m_aus;
    Vor m_vor = Vor::sonst;
};

} // namespace

QString gefaltet(QStringView text)
{
    Falter falter(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        falter.zeichen(Falter::naechstes(text, i));
    return std::move(falter).ergebnis();
}

bool passt(QStringView text, QStringView suche)
{
    const QString gesucht = gefaltet(suche);
    return gesucht.isEmpty() || gefaltet(text).contains(gesucht);
}

QStringList gefiltert(const QStringList &liste, QStringView suche)
{
    const QString gesucht = gefaltet(suche);
    if (gesucht.isEmpty())
        return liste;
    QStringList treffer;
    for (const QString &text : liste) {
        if (gefaltet(text).contains(gesucht))
            treffer << text;
    }
    return treffer;
}

} // namespace ostrel::suchtext
