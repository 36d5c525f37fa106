/*
 * Turns two kinds of command text into argument vectors, program first, for opening one file. A
 * desktop entry's Exec value is split by ExecSplitter, which expands field codes outside quotes. A
 * command line registered by the old shell is split with the old platform's quote and backslash
 * rules, and %1 is then substituted. Both results put the file in as given and append it when the
 * command names no place for it; the Exec path appends only a non-empty file.
 */
#include "platform/shell/command_lines.h"

namespace tervolo {
namespace {

// Space, tab and newline. parseRegisteredCommand uses the same set to skip leading blanks and to
// end an unquoted program.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

// All four take the single file being opened, since only one file is ever passed.
bool isFileCode(QChar code) { return QStringLiteral("fFuU").contains(code); }

// These are accepted but expand to nothing; a word made only of one of them is dropped by endWord.
bool isDeprecatedCode(QChar code) { return QStringLiteral("dDnNvm").contains(code); }

// Splits Exec into words. Field codes are expanded only outside quotes, so
// nothing that the file or a quoted argument holds is ever read as a code.
class ExecSplitter {
public:
    explicit ExecSplitter(const ExecFields &fields) : m_fields(fields) {}

    // m_at is a cursor shared with quoted() and fieldCode(), which move it past what they consume.
    // An error clears m_valid, but the loop still runs to the end. Example: "app --x %f" with file
    // "/a b" gives ["app", "--x", "/a b"], and plain "app" gives the same file appended.
    std::optional<QStringList> split(const QString &exec)
    {
        for (m_at = 0; m_at < exec.size(); ++m_at) {
            const QChar c = exec.at(m_at);
            // Outside quotes a backslash takes the next character literally; a lone backslash at
            // the very end is kept as itself.
            if (isBlank(c))
                endWord();
            else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                m_valid = m_valid && quoted(exec, c);
            else if (c == QLatin1Char('%'))
                m_valid = m_valid && fieldCode(exec);
            else if (c == QLatin1Char('\\') && m_at + 1 < exec.size())
                literal(exec.at(++m_at));
            else
                literal(c);
        }
        // Flushes the last word, which has no blank after it.
        endWord();
        if (!m_valid || m_words.isEmpty())
            return std::nullopt;
        // Only when no %f, %F, %u or %U appeared anywhere, quoted ones excepted, since quotes
        // expand nothing.
        if (!m_fileUsed && !m_fields.file.isEmpty())
            m_words.append(m_fields.file);
        return m_words;
    }

private:
    // Any literal character means the word is no longer a sole field code.
    void literal(QChar c)
    {
        m_word.append(c);
        m_inWord = true;
        m_soleCode = QChar();
    }

    // Called with m_at on the opening quote; returns true with m_at on the closing one, and false
    // when the quote never closes. Inside double quotes a backslash escapes only a double quote,
    // backquote, dollar or backslash. In either kind of quote "%%" gives one "%", and everything
    // else, including other field codes, is literal.
    bool quoted(const QString &exec, QChar quote)
    {
        m_inWord = true;
        m_soleCode = QChar();
        for (++m_at; m_at < exec.size(); ++m_at) {
            const QChar c = exec.at(m_at);
            if (c == quote)
                return true;
            if (quote == QLatin1Char('"') && c == QLatin1Char('\\') && m_at + 1 < exec.size()
                && QStringLiteral("\"`$\\").contains(exec.at(m_at + 1))) {
                m_word.append(exec.at(++m_at));
            } else if (c == QLatin1Char('%') && m_at + 1 < exec.size() && exec.at(m_at + 1) == QLatin1Char('%')) {
                m_word.append(c);
                ++m_at;
            } else {
                m_word.append(c);
            }
        }
        return false;
    }

    // Called with m_at on the "%"; a "%" at the very end is invalid. startsWord records whether
    // the code opens its word: "--name=%c" appends the name but leaves m_soleCode null.
    bool fieldCode(const QString &exec)
    {
        if (m_at + 1 >= exec.size())
            return false;
        const QChar code = exec.at(++m_at);
        const bool startsWord = !m_inWord;
        m_inWord = true;
        if (code == QLatin1Char('%')) {
            literal(code);
            return true;
        }
        // The program itself never comes from a field: a file named there
        // would be run instead of opened.
        if (m_words.isEmpty())
            return false;
        if (isFileCode(code)) {
            m_word.append(m_fields.file);
            m_fileUsed = true;
        } else if (code == QLatin1Char('c')) {
            m_word.append(m_fields.name);
        } else if (code == QLatin1Char('k')) {
            m_word.append(m_fields.desktopFile);
        } else if (code != QLatin1Char('i') && !isDeprecatedCode(code)) {
            return false;
        }
        // Only a code that opens its word can be sole; a later literal in the same word clears it
        // again.
        m_soleCode = startsWord ? code : QChar();
        return true;
    }

    // A word made only of %i becomes "--icon" and the icon, or nothing when there is no icon. A
    // word made only of a code that expanded to "" (for example %f with no file) is dropped. A
    // quoted empty word ('') has no sole code, so it is kept as an empty argument.
    void endWord()
    {
        if (!m_inWord)
            return;
        if (m_soleCode == QLatin1Char('i')) {
            if (!m_fields.icon.isEmpty())
                m_words << QStringLiteral("--icon") << m_fields.icon;
        } else if (m_soleCode.isNull() || !m_word.isEmpty()) {
            m_words.append(m_word);
        }
        m_word.clear();
        m_inWord = false;
        m_soleCode = QChar();
    }

    // A reference to the caller's fields, so the splitter must not outlive them; expandExec uses
    // it within one expression.
    const ExecFields &m_fields;
    QStringList m_words;
    QString m_word;
    qsizetype m_at = 0;
    bool m_inWord = false;
    bool m_valid = true;
    bool m_fileUsed = false;
    QChar m_soleCode; // the word so far is exactly this one field code
};

// The rest of a registered command: blanks separate arguments outside
// quotes; 2n backslashes before a quote give n and the quote toggles, 2n+1
// give n and a literal quote; other backslashes are literal.
QStringList splitWindowsArguments(const QString &text)
{
    QStringList arguments;
    QString word;
    bool inWord = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            qsizetype run = 0;
            while (i + run < text.size() && text.at(i + run) == QLatin1Char('\\'))
                ++run;
            const bool beforeQuote = i + run < text.size() && text.at(i + run) == QLatin1Char('"');
            // Example: three backslashes before a quote give one backslash and a literal quote
            // (run 3, 3/2 = 1, odd). Two give one backslash, and i stops on the second, so the
            // next pass toggles the quote.
            word.append(QString(beforeQuote ? run / 2 : run, QLatin1Char('\\')));
            i += run - 1;
            if (beforeQuote && run % 2 == 1) {
                word.append(QLatin1Char('"'));
                ++i;
            }
            inWord = true;
        } else if (c == QLatin1Char('"')) {
            // The quote itself is not kept. Setting inWord makes "" an empty argument: a "" b
            // gives ["a", "", "b"].
            inQuotes = !inQuotes;
            inWord = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !inQuotes) {
            if (inWord)
                arguments.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        arguments.append(word);
    return arguments;
}

} // namespace

std::optional<QStringList> expandExec(const QString &exec, const ExecFields &fields)
{
    return ExecSplitter(fields).split(exec);
}

QString execProgram(const QString &exec)
{
    // Empty fields mean no file is appended and a bare %i word is dropped, so the first word is
    // the program exactly as written, not looked up on PATH.
    const std::optional<QStringList> command = expandExec(exec, {});
    // split never returns an empty list, so first() is safe whenever a value is present.
    return command ? command->first() : QString();
}

// Example: "C:\Prog\app.exe" "%1" gives the program C:\Prog\app.exe and the arguments ["%1"].
// Backslashes in a quoted program are literal, and it ends at the next quote.
RegisteredCommand parseRegisteredCommand(const QString &commandLine)
{
    RegisteredCommand command;
    qsizetype start = 0;
    while (start < commandLine.size() && isBlank(commandLine.at(start)))
        ++start;
    qsizetype restAt = commandLine.size();
    if (start < commandLine.size() && commandLine.at(start) == QLatin1Char('"')) {
        const qsizetype closing = commandLine.indexOf(QLatin1Char('"'), start + 1);
        // An unclosed quote makes the whole rest of the line the program.
        const qsizetype end = closing < 0 ? commandLine.size() : closing;
        command.program = commandLine.mid(start + 1, end - start - 1);
        // Splitting resumes just after the closing quote, so text right after it, as in "a"b,
        // becomes the first argument b. The qMin keeps the start inside the string when the quote
        // never closed.
        restAt = qMin(end + 1, commandLine.size());
    } else {
        qsizetype end = start;
        while (end < commandLine.size() && !isBlank(commandLine.at(end)))
            ++end;
        command.program = commandLine.mid(start, end - start);
        restAt = end;
    }
    command.arguments = splitWindowsArguments(commandLine.mid(restAt));
    return command;
}

QStringList registeredCommandFor(const QString &commandLine, const QString &file)
{
    const RegisteredCommand command = parseRegisteredCommand(commandLine);
    QStringList vector{command.program};
    bool placed = false;
    for (const QString &argument : command.arguments) {
        // One pass, so that a "%1" inside the file's own name stays as it is.
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument.at(i) == QLatin1Char('%') && i + 1 < argument.size()
                && QStringLiteral("1Ll").contains(argument.at(i + 1))) {
                expanded.append(file);
                placed = true;
                ++i;
            } else {
                expanded.append(argument.at(i));
            }
        }
        vector.append(expanded);
    }
    // Example: "app.exe /p" opening f gives ["app.exe", "/p", f].
    if (!placed)
        vector.append(file);
    return vector;
}

} // namespace tervolo
