/*
 * Turns the keyword index resource into a hash of folded keywords to page names, checking each
 * line, and maps keywords to pages and pages to qrc addresses. The built-in index is parsed once,
 * on the first lookup, and reused afterwards.
 */
#include "core/help_topics.h"

#include <QFile>
#include <QRegularExpression>

namespace tervolo {
namespace {

// A page is a plain file name of the help folder, so an index line can never
// point the browser outside the help pages.
bool isPageName(const QString &page)
{
    // Only letters, digits, "_" and "-" before ".html", so names such as "../x.html" or "a/b.html"
    // never match.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+\\.html(#[A-Za-z0-9_-]+)?$"));
    return pattern.match(page).hasMatch();
}

QString problem(int lineNumber, const QString &what) { return QStringLiteral("line %1: %2").arg(lineNumber).arg(what); }

const HelpKeywordIndex &builtInIndex()
{
    // The lambda runs on the first call only; an unreadable resource leaves an empty index, and
    // every non-blank keyword then finds no page.
    static const HelpKeywordIndex index = [] {
        QFile file(QString::fromLatin1(kHelpKeywordIndexPath));
        if (!file.open(QIODevice::ReadOnly))
            return HelpKeywordIndex{};
        return parseHelpKeywordIndex(QString::fromUtf8(file.readAll()));
    }();
    return index;
}

} // namespace

QString foldHelpKeyword(const QString &keyword) { return keyword.trimmed().toCaseFolded(); }

HelpKeywordIndex parseHelpKeywordIndex(const QString &text)
{
    HelpKeywordIndex index;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Numbers count from 1 and include skipped blank and '#' lines, so problems name the line
        // as it stands in the file.
        const int number = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first '=' splits: "a = b=c" gives the page "b=c", which the pattern then
        // refuses.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            index.problems << problem(number, QStringLiteral("no '=' between keyword and page"));
            continue;
        }
        const QString keyword = foldHelpKeyword(line.left(equals));
        const QString page = line.mid(equals + 1).trimmed();
        if (keyword.isEmpty()) {
            index.problems << problem(number, QStringLiteral("empty keyword"));
        } else if (!isPageName(page)) {
            index.problems << problem(number, QStringLiteral("not a help page: ") + page);
        } else if (index.pages.contains(keyword)) {
            index.problems << problem(number, QStringLiteral("keyword given twice: ") + keyword);
        } else {
            index.pages.insert(keyword, page);
        }
    }
    return index;
}

QString helpPageForKeyword(const QString &keyword)
{
    const QString folded = foldHelpKeyword(keyword);
    if (folded.isEmpty())
        return QString::fromLatin1(kHelpContentsPage);
    // value gives "" for a keyword not in the index, which callers read as no matching topic.
    return builtInIndex().pages.value(folded);
}

QUrl helpPageUrl(const QString &page) { return QUrl(QStringLiteral("qrc:/help/") + page); }

bool isHelpPageUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") && url.host().isEmpty()
        && url.path().startsWith(QLatin1String("/help/"));
}

QString unknownHelpKeywordNote(const QString &keyword)
{
    // Long or multi-line keywords would stretch the window; the note only
    // needs enough of the keyword to recognise it.
    constexpr int kMaxShown = 80;
    QString shown = keyword.simplified();
    if (shown.size() > kMaxShown)
        shown = shown.left(kMaxShown - 3) + QStringLiteral("...");
    return QStringLiteral("No help topic matches the keyword \"%1\". The contents are shown instead.").arg(shown);
}

} // namespace tervolo
