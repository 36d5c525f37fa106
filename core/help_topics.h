#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tervolo {

// The help pages live under the resource prefix "help"; pages link to each
// other by plain file names, so every page address is qrc:/help/<page>.
inline constexpr char kHelpContentsPage[] = "index.html";
inline constexpr char kHelpKeywordIndexPath[] = ":/help/keywords.txt";

// The keyword index read from its text: one "keyword = page" a line, where
// page is a file name under :/help/, optionally followed by "#anchor".
// Blank lines and lines starting with '#' are skipped. Lines that cannot be
// used are named in problems (with their line number) and left out; for a
// keyword given twice the first line counts.
struct HelpKeywordIndex {
    QHash<QString, QString> pages; // folded keyword -> page
    QStringList problems;
};
HelpKeywordIndex parseHelpKeywordIndex(const QString &text);

// Keywords match without regard to case; blanks around them do not count.
QString foldHelpKeyword(const QString &keyword);

// The page for a keyword: the contents page for "" (or blanks only), the
// indexed page for a known keyword, "" for a keyword that no topic matches.
// The index is read from the resources once.
QString helpPageForKeyword(const QString &keyword);

// qrc:/help/<page>, anchor included.
QUrl helpPageUrl(const QString &page);

// True for addresses of the help pages themselves (qrc:/help/...).
bool isHelpPageUrl(const QUrl &url);

// The note shown above the contents when no topic matches: plain text, to be
// shown as such (the keyword is the caller's text and may hold anything).
QString unknownHelpKeywordNote(const QString &keyword);

} // namespace tervolo
