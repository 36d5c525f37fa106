/*
 * Tests the help system: the keyword index that maps topics to pages, the HTML pages built into
 * the resources under :/help, and the HelpWindow that shows them. Small helpers read a resource as
 * UTF-8, map a page reference to its resource path, and pull anchor names and link targets out of
 * raw HTML with regular expressions. The page tests check that indexed pages and anchors exist,
 * that links stay inside the help pages, and that a walk from the contents page reaches every
 * page. The window tests drive showTopic, link clicks and the navigation buttons. They also check
 * that one shared window is reused and that a modal dialog does not block it.
 */
#include "core/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

QString readResource(const QString &path)
{
    QFile file(path);
    // An unreadable or missing resource gives an empty string, which the callers treat as a
    // missing page.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Drops any #fragment, so printing.html#page_setup maps to :/help/printing.html.
QString resourcePathOf(const QString &page) { return QStringLiteral(":/help/") + page.section(QLatin1Char('#'), 0, 0); }

bool hasAnchor(const QString &html, const QString &anchor)
{
    // Matches name="anchor" with optional blanks around the equals sign. The anchor is escaped so
    // that its special characters match literally, and \b keeps attributes such as classname from
    // counting.
    const QString pattern = QStringLiteral("\\bname\\s*=\\s*\"%1\"").arg(QRegularExpression::escape(anchor));
    return html.contains(QRegularExpression(pattern));
}

QStringList linksOf(const QString &html)
{
    // Takes the double-quoted value of every href and src attribute, so pictures and style sheets
    // are checked along with pages; single-quoted or unquoted values are not matched.
    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList links;
    for (auto it = link.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

QStringList helpPages()
{
    QStringList pages;
    // Lists only the .html files directly under :/help, without descending into subfolders, sorted
    // so failures come in a fixed order.
    for (QDirIterator it(QStringLiteral(":/help")); it.hasNext();) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.endsWith(QLatin1String(".html")))
            pages << name;
    }
    pages.sort();
    return pages;
}

// The keywords that the program's windows pass, each with its page.
struct KeywordCase {
    const char *keyword;
    const char *page; // "" = no topic matches
};

TEST(HelpTopics, KeywordsFindTheirPagesWithoutRegardToCaseOrBlanks)
{
    // Blanks at the ends and letter case are ignored, but inner blanks are not: copy  file with
    // two blanks and copyfile both find nothing. An empty or blank keyword gives the contents
    // page; an unknown keyword or a page name gives an empty string.
    const KeywordCase cases[] = {
        {"", "index.html"},
        {"   ", "index.html"},
        {"copy file", "copy_file.html"},
        {"COPY FILE", "copy_file.html"},
        {"  Copy File\t", "copy_file.html"},
        {"Printing", "printing.html"},
        {"printing", "printing.html"},
        {"PRINTING \n", "printing.html"},
        {"set file association", "file_associations.html"},
        {"Set File Association", "file_associations.html"},
        {"file decompression", "decompression.html"},
        {" File Decompression ", "decompression.html"},
        {"page setup", "printing.html#page_setup"},
        {"Slide Show", "slide_show.html"},
        {"copy  file", ""},
        {"copyfile", ""},
        {"no such topic", ""},
        {"<b>", ""},
        {"index.html", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(helpPageForKeyword(QString::fromUtf8(c.keyword)), QString::fromUtf8(c.page));
    }
}

TEST(HelpTopics, IndexLinesThatCannotBeUsedAreReportedAndSkipped)
{
    const QString text = QStringLiteral("# comment\r\n"
                                        "\r\n"
                                        "  Copy File = copy_file.html \r\n"
                                        "zoom=viewing.html#zoom\n"
                                        "no equals sign\n"
                                        " = index.html\n"
                                        "bad = ../secret.html\n"
                                        "abs = /etc/passwd\n"
                                        "ext = http://example.com/x.html\n"
                                        "COPY FILE = other.html\n"
                                        "empty =\n");
    const HelpKeywordIndex index = parseHelpKeywordIndex(text);
    // Only copy file and zoom survive, so the later COPY FILE line never replaces the first page.
    EXPECT_EQ(index.pages.size(), 2);
    EXPECT_EQ(index.pages.value(QStringLiteral("copy file")), QStringLiteral("copy_file.html"));
    EXPECT_EQ(index.pages.value(QStringLiteral("zoom")), QStringLiteral("viewing.html#zoom"));
    // ASSERT, because the loop below reads the first seven problems by index.
    ASSERT_EQ(index.problems.size(), 7) << index.problems.join(QLatin1Char('\n')).toStdString();
    const int lines[] = {5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(index.problems.at(i).startsWith(QStringLiteral("line %1:").arg(lines[i])))
            << index.problems.at(i).toStdString();
}

TEST(HelpPages, EveryIndexedPageAndAnchorExists)
{
    // The index built into the resources must parse with no problems and hold the four keywords
    // listed here.
    const HelpKeywordIndex index = parseHelpKeywordIndex(readResource(kHelpKeywordIndexPath));
    EXPECT_TRUE(index.problems.isEmpty()) << index.problems.join(QLatin1Char('\n')).toStdString();
    for (const char *keyword : {"copy file", "printing", "set file association", "file decompression"})
        EXPECT_TRUE(index.pages.contains(QString::fromLatin1(keyword))) << keyword;
    for (auto it = index.pages.cbegin(); it != index.pages.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString() + " = " + it.value().toStdString());
        const QString html = readResource(resourcePathOf(it.value()));
        ASSERT_FALSE(html.isEmpty());
        const QString anchor = QUrl(it.value()).fragment();
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(hasAnchor(html, anchor));
        }
    }
}

TEST(HelpPages, EveryInternalLinkResolvesAndEveryPageIsReachable)
{
    const QStringList pages = helpPages();
    // At least ten pages, so an empty or unreadable resource folder cannot pass the reachability
    // check trivially.
    ASSERT_GE(pages.size(), 10);
    QSet<QString> reached;
    QStringList queue{QString::fromLatin1(kHelpContentsPage)};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        // A page already seen is skipped, which ends the walk when pages link to each other.
        if (reached.contains(page))
            continue;
        reached.insert(page);
        const QString html = readResource(resourcePathOf(page));
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        for (const QString &link : linksOf(html)) {
            SCOPED_TRACE(page.toStdString() + " -> " + link.toStdString());
            // Each link is resolved against the URL of the page it sits on, so a relative link is
            // judged by where it really leads.
            const QUrl target = helpPageUrl(page).resolved(QUrl(link));
            ASSERT_TRUE(isHelpPageUrl(target)) << "a link that leaves the help pages";
            const QString file = target.path().mid(QStringLiteral("/help/").size());
            const QString targetHtml = readResource(QStringLiteral(":/help/") + file);
            ASSERT_FALSE(targetHtml.isEmpty()) << "missing page";
            if (target.hasFragment()) {
                EXPECT_TRUE(hasAnchor(targetHtml, target.fragment())) << "missing anchor";
            }
            // Only pages are queued; pictures and style sheets are checked for existence but not
            // walked.
            if (file.endsWith(QLatin1String(".html")))
                queue << file;
        }
    }
    for (const QString &page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " is linked from no page";
}

TEST(HelpPages, EveryPageHasATitleAndDescribesTheProgramRight)
{
    for (const QString &page : helpPages()) {
        SCOPED_TRACE(page.toStdString());
        QTextDocument document;
        const QString html = readResource(resourcePathOf(page));
        document.setHtml(html);
        EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).isEmpty());
        EXPECT_FALSE(html.contains(QLatin1String("Tervix.exe"), Qt::CaseInsensitive));
        EXPECT_FALSE(html.contains(QLatin1String(".hlp"), Qt::CaseInsensitive));
        // Exit closes the window as its close box does, so the settings are stored.
        static const QRegularExpression exitLosesSettings(QStringLiteral("Exit[^.]*without (storing|remembering)"));
        // The text is simplified first so a sentence broken across lines in the HTML still
        // matches, and [^.]* keeps the match inside one sentence.
        EXPECT_FALSE(document.toPlainText().simplified().contains(exitLosesSettings));
    }
}

// Buttons and the note label are found by object name, so renaming them in the window breaks these
// tests.
QPushButton *button(const HelpWindow &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}

QLabel *note(const HelpWindow &window) { return window.findChild<QLabel *>(QStringLiteral("helpNote")); }

TEST(HelpWindow, ShowsThePageOfAKeyword)
{
    HelpWindow window;
    const KeywordCase cases[] = {
        {"", "index.html"},
        {"copy file", "copy_file.html"},
        {"  PRINTING ", "printing.html"},
        {"set file association", "file_associations.html"},
        {"File Decompression", "decompression.html"},
        {"page setup", "printing.html#page_setup"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        window.showTopic(QString::fromUtf8(c.keyword));
        EXPECT_EQ(window.browser()->source(), helpPageUrl(QString::fromUtf8(c.page)));
        EXPECT_FALSE(window.browser()->toPlainText().isEmpty());
        EXPECT_TRUE(note(window)->isHidden());
    }
    // showTopic itself shows the window, as a top-level window of its own.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervolo Help"));
}

TEST(HelpWindow, PagesTakeTheirStyleSheet)
{
    HelpWindow window;
    window.showTopic(QString());
    const QTextDocument *document = window.browser()->document();
    bool sawHeading = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        sawHeading = true;
        // Each level-one heading must be drawn in this exact foreground color.
        EXPECT_EQ(block.charFormat().foreground().color(), QColor(0x1f, 0x4e, 0x79));
    }
    EXPECT_TRUE(sawHeading);
}

TEST(HelpWindow, UnknownKeywordShowsTheContentsWithAPlainNote)
{
    HelpWindow window;
    // The keyword carries markup so the note must show it as text: a rich-text label would turn it
    // into bold text and a link.
    const QString keyword = QStringLiteral("<b>bold</b> & <a href=\"x\">link</a>");
    window.showTopic(keyword);
    EXPECT_EQ(window.browser()->source(), helpPageUrl(QStringLiteral("index.html")));
    QLabel *label = note(window);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->text().contains(keyword)) << label->text().toStdString();
    EXPECT_FALSE(window.browser()->toPlainText().contains(QLatin1String("bold")));

    // A long keyword is cut short rather than stretching the window.
    window.showTopic(QString(500, QLatin1Char('x')));
    // A 500-character keyword must leave a note shorter than 200 characters.
    EXPECT_LT(label->text().size(), 200);

    // The note goes with the next topic, and when the reader moves on.
    window.showTopic(QStringLiteral("copy file"));
    EXPECT_TRUE(label->isHidden());
    window.showTopic(QStringLiteral("nothing like this"));
    EXPECT_TRUE(label->isVisible());
    button(window, "helpContents")->click();
    EXPECT_TRUE(label->isHidden());
}

TEST(HelpWindow, BackForwardAndContentsButtons)
{
    HelpWindow window;
    QPushButton *back = button(window, "helpBack");
    QPushButton *forward = button(window, "helpForward");
    QPushButton *contents = button(window, "helpContents");
    ASSERT_TRUE(back && forward && contents);

    window.showTopic(QString());
    // The first page shown leaves no history either way.
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // Emitting the browser's anchorClicked acts as a click on a link; the relative link resolves
    // against the current page to a help URL keeping its anchor.
    emit window.browser()->anchorClicked(QUrl(QStringLiteral("copy_file.html#copying")));
    EXPECT_EQ(window.browser()->source(), helpPageUrl(QStringLiteral("copy_file.html#copying")));
    EXPECT_TRUE(back->isEnabled());

    back->click();
    EXPECT_EQ(window.browser()->source(), helpPageUrl(QStringLiteral("index.html")));
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(window.browser()->source(), helpPageUrl(QStringLiteral("copy_file.html#copying")));

    emit window.browser()->anchorClicked(QUrl(QStringLiteral("printing.html")));
    contents->click();
    EXPECT_EQ(window.browser()->source(), helpPageUrl(QStringLiteral("index.html")));
}

TEST(HelpWindow, LinksOutOfTheHelpPagesAreNotFollowed)
{
    HelpWindow window;
    window.showTopic(QStringLiteral("printing"));
    QList<QUrl> handedOut;
    // Collects each URL the window hands out through externalLinkActivated instead of following
    // it.
    QObject::connect(&window, &HelpWindow::externalLinkActivated, [&](const QUrl &url) { handedOut << url; });
    const QList<QUrl> links = {
        QUrl(QStringLiteral("mailto:someone@example.com")),    QUrl(QStringLiteral("http://example.com/")),
        QUrl(QStringLiteral("https://example.com/help.html")), QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("qrc:/other/page.html")),          QUrl(QStringLiteral("../other/page.html")),
    };
    for (const QUrl &link : links)
        emit window.browser()->anchorClicked(link);
    EXPECT_EQ(window.browser()->source(), helpPageUrl(QStringLiteral("printing.html")));
    // Every link is handed out once, in the order clicked, and the page shown stays printing.html.
    EXPECT_EQ(handedOut, links);
}

TEST(HelpWindow, OneSharedWindowIsReusedAndBroughtToTheFront)
{
    // The first call makes the shared window. Minimizing it and asking for a second topic must
    // restore and raise that same window rather than make another.
    ShowHelpTopic(QStringLiteral("copy file"));
    HelpWindow *first = &sharedHelpWindow();
    first->showMinimized();
    ShowHelpTopic(QStringLiteral("Printing"));
    EXPECT_EQ(&sharedHelpWindow(), first);
    int helpWindows = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<HelpWindow *>(widget) != nullptr;
    EXPECT_EQ(helpWindows, 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(first->browser()->source(), helpPageUrl(QStringLiteral("printing.html")));
    // Activation arrives through the event loop, so pending events are processed before
    // activeWindow is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), first);
    // With WA_QuitOnClose off, the help window does not count when Qt looks for the last open
    // window, so an open help window does not keep the program running.
    EXPECT_FALSE(first->testAttribute(Qt::WA_QuitOnClose));
}

// Remembers whether a window was last told that a modal window blocks it.
class BlockWatcher : public QObject {
public:
    bool blocked = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Passes every event on, only remembering whether the latest of WindowBlocked and
        // WindowUnblocked said blocked.
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        return QObject::eventFilter(object, event);
    }
};

TEST(HelpWindow, HelpAskedForFromAModalDialogCanBeUsed)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();

    // An ordinary window opened now is blocked by the dialog ...
    QWidget other;
    BlockWatcher otherWatch;
    other.installEventFilter(&otherWatch);
    other.show();
    QApplication::processEvents();
    // This shows that modal blocking is in force in this run, so the help window's result below is
    // meaningful.
    ASSERT_TRUE(otherWatch.blocked);

    // ... the help window is not, whether new or already open.
    HelpWindow help;
    BlockWatcher helpWatch;
    help.installEventFilter(&helpWatch);
    help.showTopic(QStringLiteral("copy file"));
    QApplication::processEvents();
    EXPECT_FALSE(helpWatch.blocked);
    ASSERT_NE(help.windowHandle(), nullptr);
    // Qt does not block a window whose transient parent is the modal window, and the help window
    // takes the dialog's window as that parent.
    EXPECT_EQ(help.windowHandle()->transientParent(), dialog.windowHandle());

    dialog.hide();
    QApplication::processEvents();
    help.showTopic(QString());
    // Once the dialog is hidden, the next topic clears the transient parent again.
    EXPECT_EQ(help.windowHandle()->transientParent(), nullptr);
}

} // namespace
} // namespace tervolo
