/*
 * Converts exchange units to gettext PO text and back. WritePo merges equal units into messages,
 * moves the obsolete ones to the end and writes their strings through WriteString, which escapes
 * and wraps them. ReadPo picks the charset, decodes the bytes and gives the lines to a PoReader,
 * which goes through them once and yields one unit per file reference. Malformed input ends in a
 * thrown Error, so no partial catalog is returned. A context that WritePo made unique with an id
 * comes back as the unit's token with the id still in it; PoContextWithId takes the two apart.
 */
#include "exchange/PoFile.h"

#include "CoreText.h"
#include "Error.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace lexifold {

namespace {

constexpr int kWidth = 79; // gettext's default page width

// Directional isolates around a file name that holds blanks, as gettext writes them, so the
// blanks do not split the reference.
constexpr char16_t kIsolateStart = 0x2068;
constexpr char16_t kIsolateEnd = 0x2069;

// Turns the characters that would end or break a quoted string into backslash escapes, and the
// backslash itself too, so that Unescape can tell an escape from plain text. Other characters,
// non-ASCII ones included, pass through as they are.
QString Escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\a':
            out += QLatin1String("\\a");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\v':
            out += QLatin1String("\\v");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Cuts an escaped text into the pieces gettext puts on lines of their own: after every
// escaped line break, and at blanks where a line would pass the page width.
QStringList Pieces(const QString &escaped, int room)
{
    QStringList pieces;
    QString line;
    // A length, not an index: how much of the line, counted with the blank itself, can go out if
    // the line gets too long. It is -1 while no blank has been seen since the last cut.
    int lastBlank = -1;
    for (int i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        line += c;
        if (c == u'\\' && i + 1 < escaped.size()) { // never split an escape
            line += escaped[++i];
            if (escaped[i] == u'n') {
                pieces << line;
                line.clear();
                lastBlank = -1;
            }
            continue;
        }
        if (c == u' ' && line.size() <= room)
            lastBlank = int(line.size());
        // With a room of 77 and a blank as the 70th character, the 78th character triggers the
        // cut: 70 characters go out with their trailing blank and the other 8 start the next line.
        // No character is dropped, so the pieces joined together give the escaped text again.
        if (line.size() > room && lastBlank > 0) {
            pieces << line.left(lastBlank);
            line = line.mid(lastBlank);
            lastBlank = -1;
        }
    }
    // A text that ends in a line break has already sent out its last piece and gets no empty one
    // after it, while an empty text still yields one empty piece.
    if (!line.isEmpty() || pieces.isEmpty())
        pieces << line;
    return pieces;
}

// Writes the string beside its keyword when it fits there, otherwise an empty string beside the
// keyword and the pieces on lines below. A PO reader joins adjacent strings, so both forms mean
// the same text.
void WriteString(QString &out, const QString &prefix, const QString &keyword, const QString &text)
{
    const QString escaped = Escape(text);
    // The 3 stands for the blank and the two quotes. For msgid without a prefix, 71 escaped
    // characters make 5 + 3 + 71 = 79 and stay on one line; 72 do not.
    const int oneLine = int(prefix.size() + keyword.size() + 3 + escaped.size());
    const int breakAt = int(escaped.indexOf(QLatin1String("\\n")));
    // The 2 is the length of the escape itself, so a break at the very end does not count: "a\n"
    // is 3 characters escaped with the break at 1, and 1 + 2 is not below 3. "a\nb" has 4 and is
    // split.
    const bool inner = breakAt >= 0 && breakAt + 2 < escaped.size();
    if (oneLine <= kWidth && !inner) {
        out += prefix + keyword + QLatin1String(" \"") + escaped + QLatin1String("\"\n");
        return;
    }
    out += prefix + keyword + QLatin1String(" \"\"\n");
    // Each piece shares its line with the prefix and two quotes, which leaves 77 characters for a
    // live message and 74 behind "#~ ".
    for (const QString &piece : Pieces(escaped, kWidth - 2 - int(prefix.size())))
        out += prefix + u'"' + piece + QLatin1String("\"\n");
}

// A name without blanks or tabs needs no isolates. The method References drops the marks again and
// keeps the blanks between them.
QString Reference(const QString &file)
{
    if (file.contains(u' ') || file.contains(u'\t'))
        return QChar(kIsolateStart) + file + QChar(kIsolateEnd);
    return file;
}

// A message about to be written: the first unit of those merged into it, and the files of all of
// them. The references come from files, not from the file field of the unit.
struct Message {
    TExchangeUnit unit;
    QStringList files;
};

// Builds the header as "Field: value" lines, the shape ReadHeader splits again; of these fields it
// takes back just the project and the language. The revision date is the current UTC time, so
// writing the same units a minute later gives different bytes.
QString HeaderText(const TPoHeader &header)
{
    QString text;
    text += QStringLiteral("Project-Id-Version: %1\n")
                .arg(header.project.isEmpty() ? QStringLiteral("PACKAGE") : header.project);
    // The fields gettext's msgfmt --check asks for; this tool stands in for a named translator.
    text += QStringLiteral("PO-Revision-Date: %1+0000\n")
                .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    text += QStringLiteral("Last-Translator: Lexifold\n");
    text += QStringLiteral("Language-Team: %1\n")
                .arg(header.language.isEmpty() ? QStringLiteral("none") : header.language);
    text += QStringLiteral("Language: %1\n").arg(header.language);
    text += QStringLiteral("MIME-Version: 1.0\n");
    // Must name the encoding WritePo really produces with toUtf8, because Charset picks the
    // decoder from this line when the file is read.
    text += QStringLiteral("Content-Type: text/plain; charset=UTF-8\n");
    text += QStringLiteral("Content-Transfer-Encoding: 8bit\n");
    text += QStringLiteral("X-Generator: Lexifold\n");
    return text;
}

// Writes one entry behind a blank line, which is where ReadEntry ends the entry before it. The
// context is passed in apart from the unit because WritePo may have added an id to the token.
void WriteMessage(QString &out, const Message &m, const QString &context)
{
    const QString prefix = m.unit.obsolete ? QStringLiteral("#~ ") : QString();
    out += u'\n';
    // Obsolete messages go out without references, so they are read back with an empty file.
    if (!m.unit.obsolete) {
        for (const QString &file : m.files) {
            if (!file.isEmpty())
                out += QLatin1String("#: ") + Reference(file) + u'\n';
        }
    }
    if (m.unit.state == TPhraseState::NeedsReview)
        out += QLatin1String("#, fuzzy\n");
    // A previous source equal to the present one would tell a translator nothing and is left out.
    if (!m.unit.previousSource.isEmpty() && m.unit.previousSource != m.unit.source)
        WriteString(out, m.unit.obsolete ? QStringLiteral("#~| ") : QStringLiteral("#| "), QStringLiteral("msgid"),
                    m.unit.previousSource);
    WriteString(out, prefix, QStringLiteral("msgctxt"), context);
    WriteString(out, prefix, QStringLiteral("msgid"), m.unit.source);
    // An untranslated unit gets an empty msgstr even if it still holds a text: PO has no flag for
    // this state, and ReadEntry would take any text here for a translation.
    WriteString(out, prefix, QStringLiteral("msgstr"),
                m.unit.state == TPhraseState::Untranslated ? QString() : m.unit.translation);
}

} // namespace

QByteArray WritePo(const TExchangeUnits &units, const TPoHeader &header)
{
    // One message per distinct phrase; the same phrase in several files is one message with
    // one reference per file, as gettext merges them.
    QList<Message> messages;
    // Gives the index of a phrase's message. The indexes hold while messages are only appended;
    // the partition below reorders the list, so the map must not be used after it.
    QHash<QString, int> byPhrase;
    for (const TExchangeUnit &unit : units) {
        // Two units merge only if all these fields agree; file and id are left out. The same
        // phrase with id 4 in one file and id 9 in another becomes one message with two references
        // and id 4. The null character between the fields keeps "ab" + "c" apart from "a" + "bc".
        const QString key = QStringList{unit.token,
                                        unit.source,
                                        unit.translation,
                                        QString::number(int(unit.state)),
                                        unit.obsolete ? QStringLiteral("o") : QString(),
                                        unit.previousSource}
                                .join(QChar(0));
        const auto found = byPhrase.constFind(key);
        if (found != byPhrase.cend()) {
            if (!messages[*found].files.contains(unit.file))
                messages[*found].files << unit.file;
            continue;
        }
        byPhrase.insert(key, int(messages.size()));
        messages.append({unit, {unit.file}});
    }

    QString out;
    // The header entry has an empty msgid and no msgctxt. WriteMessage writes msgctxt even for an
    // empty token, so a phrase with an empty source is not mistaken for the header.
    out += QLatin1String("msgid \"\"\n");
    WriteString(out, QString(), QStringLiteral("msgstr"), HeaderText(header));
    // Obsolete messages close the file, where gettext's tools keep them.
    std::stable_partition(messages.begin(), messages.end(), [](const Message &m) { return !m.unit.obsolete; });
    // Used as a set; the value 1 stored with each key has no meaning.
    QHash<QString, int> contexts; // token and source already written
    for (const Message &m : std::as_const(messages)) {
        // The last letter counts live and obsolete messages apart, so a live and an obsolete
        // message with the same token and source both keep the plain token.
        const QString key = m.unit.token + QChar(0) + m.unit.source + QChar(0) + (m.unit.obsolete ? u'o' : u'l');
        const bool repeated = contexts.contains(key);
        contexts.insert(key, 1);
        // The first message keeps the plain token and later ones get their id: "greet" with the
        // ids 7 and 12 is written as "greet" and "greet #12".
        WriteMessage(out, m, repeated ? QStringLiteral("%1 #%2").arg(m.unit.token).arg(m.unit.id) : m.unit.token);
    }
    return out.toUtf8();
}

std::optional<std::pair<QString, qint64>> PoContextWithId(const QString &context)
{
    // The first group is greedy, so the split falls at the last mark: "a #1 #23" gives "a #1" and
    // 23. The dot must match line breaks because a token may hold them. The form alone decides, so
    // a token that ends this way by itself is split as well.
    static const QRegularExpression withId(QStringLiteral("\\A(.*) #([0-9]+)\\z"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = withId.match(context);
    if (!match.hasMatch())
        return std::nullopt;
    // Digits beyond the range of qint64 give the id 0.
    return std::make_pair(match.captured(1), match.captured(2).toLongLong());
}

namespace {

// Reads the lines of one file in a single pass. m_at is the zero-based index of the next line not
// yet consumed, and ReadEntry and StringAfter move it forward only. A reader is used up after one
// Read.
class PoReader {
public:
    PoReader(QStringList lines, QString name) : m_lines(std::move(lines)), m_name(std::move(name)) {}

    TPoCatalog Read()
    {
        // ReadEntry consumes at least one line per call, which is what makes this loop end.
        while (m_at < m_lines.size())
            ReadEntry();
        return m_catalog;
    }

private:
    // Takes a zero-based line and reports it counted from 1. It does not return, so callers need
    // no code path after it.
    [[noreturn]] void Fail(int line, const QString &what) const
    {
        throw Error(QStringLiteral("%1:%2: %3").arg(m_name).arg(line + 1).arg(what));
    }

    // A line with the obsolete mark "#~" taken off; sets m_obsolete when it had one.
    QString Content(int line, bool *obsolete) const
    {
        QString text = m_lines[line];
        if (text.endsWith(u'\r'))
            text.chop(1);
        *obsolete = text.startsWith(QLatin1String("#~"));
        // Leaves the line as a live entry would have it: "#~ msgid" becomes "msgid". "#~| msgid"
        // becomes "| msgid", which is why ReadEntry also accepts lines that start with a bare bar.
        if (*obsolete) {
            text = text.mid(2);
            if (text.startsWith(u' '))
                text = text.mid(1);
        }
        return text.trimmed();
    }

    // Undoes Escape and also accepts further C escapes that Escape does not write: \', \?,
    // hexadecimal and octal numbers. The line serves the error message only.
    QString Unescape(int line, const QString &quoted) const
    {
        // The length test rejects a lone quote, which would otherwise pass as both the opening and
        // the closing one.
        if (quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
            Fail(line, TCoreText::tr("a string in double quotes was expected: %1").arg(quoted));
        QString out;
        const QString body = quoted.mid(1, quoted.size() - 2);
        for (int i = 0; i < body.size(); ++i) {
            const QChar c = body[i];
            if (c == u'"')
                Fail(line, TCoreText::tr("a double quote inside a string must be written \\\""));
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (++i >= body.size())
                Fail(line, TCoreText::tr("the string ends in a lone backslash"));
            const QChar e = body[i];
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'a':
                out += u'\a';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'v':
                out += u'\v';
                break;
            case '\\':
                out += u'\\';
                break;
            case '"':
                out += u'"';
                break;
            case '\'':
                out += u'\'';
                break;
            case '?':
                out += u'?';
                break;
            case 'x': {
                int n = 0;
                int digits = 0;
                // Takes two digits at most, so \x414 is "A" followed by "4". The mask keeps the
                // argument of isxdigit in its valid range but also maps characters such as U+0141
                // onto ASCII letters; the test against 128 rules those out.
                while (i + 1 < body.size() && digits < 2 && isxdigit(body[i + 1].unicode() & 0x7f)
                       && body[i + 1].unicode() < 128) {
                    n = n * 16 + QString(body[++i]).toInt(nullptr, 16);
                    ++digits;
                }
                if (!digits)
                    Fail(line, TCoreText::tr("\\x without hexadecimal digits"));
                out += QChar(n);
                break;
            }
            default:
                // One octal digit and up to two more: for \101 the number goes 1, then 1 * 8 + 0 =
                // 8, then 8 * 8 + 1 = 65, which is "A".
                if (e >= u'0' && e <= u'7') {
                    int n = e.unicode() - '0';
                    for (int k = 0; k < 2 && i + 1 < body.size() && body[i + 1] >= u'0' && body[i + 1] <= u'7'; ++k)
                        n = n * 8 + (body[++i].unicode() - '0');
                    out += QChar(n);
                    break;
                }
                Fail(line, TCoreText::tr("unknown escape \\%1").arg(e));
            }
        }
        return out;
    }

    // A keyword's string with the continuation lines that follow it.
    QString StringAfter(int line, const QString &content, int keywordLength)
    {
        // The caller has already moved m_at past the keyword's line, so the loop below starts at
        // the line after it.
        QString text = Unescape(line, content.mid(keywordLength).trimmed());
        while (m_at < m_lines.size()) {
            bool obsolete = false;
            const QString next = Content(m_at, &obsolete);
            // A line that does not open with a quote, a blank one included, ends the string and
            // stays unconsumed for ReadEntry.
            if (!next.startsWith(u'"'))
                break;
            text += Unescape(m_at, next);
            ++m_at;
        }
        return text;
    }

    // Splits the text of a "#:" line at blanks, except for those between isolates. A plain
    // a.txt:12 followed by an isolated "my file.txt" gives "a.txt" and "my file.txt".
    static QStringList References(const QString &text)
    {
        QStringList refs;
        QString current;
        bool isolated = false;
        for (const QChar c : text) {
            if (c == QChar(kIsolateStart)) {
                isolated = true;
            } else if (c == QChar(kIsolateEnd)) {
                // The closing mark does not finish the reference, the next blank does. A line
                // number written right behind the mark thus still belongs to this name and is
                // removed below.
                isolated = false;
            } else if (!isolated && c.isSpace()) {
                if (!current.isEmpty())
                    refs << current;
                current.clear();
            } else {
                current += c;
            }
        }
        if (!current.isEmpty())
            refs << current;
        // gettext may add ":LINE" to a reference; a script file of ours is named without one.
        static const QRegularExpression lineNumber(QStringLiteral(":[0-9]+\\z"));
        for (QString &ref : refs)
            ref.remove(lineNumber);
        return refs;
    }

    // Collects lines until an entry is complete, then checks it and adds its units. Blank lines
    // before the msgid do not end an entry, so a comment or flag above such a line still counts
    // for the entry below it. After the msgid a blank line does end it.
    void ReadEntry()
    {
        TExchangeUnit unit;
        QStringList files;
        bool fuzzy = false;
        bool anyObsolete = false;
        bool haveId = false;
        bool haveStr = false;
        bool haveContext = false;
        int first = -1;
        while (m_at < m_lines.size()) {
            bool obsolete = false;
            const int line = m_at;
            const QString content = Content(line, &obsolete);
            if (content.isEmpty()) {
                ++m_at;
                if (haveId)
                    break;
                continue;
            }
            // Remembered for the error about an incomplete entry, which points at the entry's
            // start rather than at the line where reading stopped.
            if (first < 0)
                first = line;
            const bool keyword = content.startsWith(QLatin1String("msg"));
            // Must be tested before m_at moves on, since the line belongs to the next entry and
            // the next call has to see it. Further plural forms such as msgstr[1] still belong to
            // this one.
            if (haveStr && (keyword || content.startsWith(u'#')) && !content.startsWith(QLatin1String("msgstr[")))
                break; // the next entry starts without a blank line between
            ++m_at;
            // One marked line is enough, because the "#, fuzzy" line of an obsolete entry is
            // written without the mark.
            anyObsolete = anyObsolete || obsolete;
            if (content.startsWith(QLatin1String("#:"))) {
                files << References(content.mid(2));
            } else if (content.startsWith(QLatin1String("#,"))) {
                const QStringList flags = content.mid(2).split(u',', Qt::SkipEmptyParts);
                for (const QString &flag : flags)
                    fuzzy = fuzzy || flag.trimmed() == QLatin1String("fuzzy");
            } else if (content.startsWith(QLatin1String("#| msgid ")) || content.startsWith(QLatin1String("| msgid "))) {
                // The blank after msgid in the tests above keeps a previous msgid_plural out. An
                // obsolete entry has the keyword at 2, a live one at 3.
                const int at = int(content.indexOf(QLatin1String("msgid")));
                unit.previousSource = StringAfter(line, content.mid(at), 5);
            } else if (content.startsWith(u'#') || content.startsWith(u'|')) {
                // translator and extracted comments, previous context: not kept
            } else if (content.startsWith(QLatin1String("msgctxt"))) {
                unit.token = StringAfter(line, content, 7);
                haveContext = true;
            } else if (content.startsWith(QLatin1String("msgid_plural"))) {
                // The plural is not kept, but its string must be read so that its continuation
                // lines are consumed; left over, they would fail as unknown lines. This test has
                // to precede the one for msgid, which matches the same start.
                StringAfter(line, content, 12);
            } else if (content.startsWith(QLatin1String("msgid"))) {
                unit.source = StringAfter(line, content, 5);
                haveId = true;
            } else if (content.startsWith(QLatin1String("msgstr[0]"))) {
                unit.translation = StringAfter(line, content, 9);
                haveStr = true;
            } else if (content.startsWith(QLatin1String("msgstr["))) {
                // Other plural forms are consumed and dropped. For msgstr[1] the bracket is at 8,
                // so the keyword is 9 long; without a closing bracket the length is 0 and Unescape
                // rejects the line.
                StringAfter(line, content, int(content.indexOf(u']')) + 1);
            } else if (content.startsWith(QLatin1String("msgstr"))) {
                unit.translation = StringAfter(line, content, 6);
                haveStr = true;
            } else {
                Fail(line, TCoreText::tr("this line is not part of the PO format: %1").arg(content));
            }
        }
        if (!haveId && !haveStr)
            return; // only comments at the end
        if (!haveId || !haveStr)
            Fail(first, haveId ? TCoreText::tr("msgid without msgstr") : TCoreText::tr("msgstr without msgid"));
        // An empty msgid without a context is the header; with a context it remains a phrase.
        if (!haveContext && unit.source.isEmpty()) {
            ReadHeader(unit.translation);
            return;
        }
        unit.obsolete = anyObsolete;
        // An empty translation wins over the fuzzy flag, so a fuzzy entry without a text is
        // untranslated, not in need of review.
        unit.state = unit.translation.isEmpty() ? TPhraseState::Untranslated
                     : fuzzy                    ? TPhraseState::NeedsReview
                                                : TPhraseState::Translated;
        // Without a reference the loop below would not run and the message would be lost, so it
        // gets one empty file name.
        if (files.isEmpty())
            files << QString();
        for (const QString &file : std::as_const(files)) {
            unit.file = file;
            m_catalog.units << unit;
        }
    }

    // The value is all that follows the first colon, so "Project-Id-Version: a: b" yields "a: b".
    // Field names must match exactly, and unknown fields are passed over.
    void ReadHeader(const QString &text)
    {
        for (const QString &line : text.split(u'\n')) {
            const QString field = line.section(u':', 0, 0).trimmed();
            const QString value = line.section(u':', 1).trimmed();
            if (field == QLatin1String("Project-Id-Version"))
                m_catalog.header.project = value;
            else if (field == QLatin1String("Language"))
                m_catalog.header.language = value;
        }
    }

    QStringList m_lines;
    QString m_name;
    int m_at = 0;
    TPoCatalog m_catalog;
};

// The charset the header's Content-Type names; read before the text is decoded, since the
// header itself is plain ASCII in every charset a PO file may use.
QByteArray Charset(const QByteArray &bytes)
{
    // Latin-1 turns each byte into one character, so this step cannot fail whatever the real
    // charset is. The first match within 4096 bytes counts.
    static const QRegularExpression charset(QStringLiteral("charset=([A-Za-z0-9_.:-]+)"));
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(bytes.left(4096)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray("UTF-8");
}

} // namespace

TPoCatalog ReadPo(const QByteArray &bytes, const QString &name)
{
    const QByteArray charset = Charset(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw Error(
            TCoreText::tr("%1: the charset \"%2\" of its header is not known").arg(name, QString::fromLatin1(charset)));
    // The decoder returns a lazy object, and the conversion to QString does the work. Held in an
    // auto variable, the text would not be decoded yet when hasError is asked below.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw Error(TCoreText::tr("%1: the file is not valid %2").arg(name, QString::fromLatin1(charset)));
    // A byte order mark left in the text would stand before the first line's keyword or comment
    // sign, and ReadEntry would reject that line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return PoReader(text.split(u'\n'), name).Read();
}

} // namespace lexifold
