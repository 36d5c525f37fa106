/*
 * Tests the expansion of compressed files whose extension ends in an underscore. It covers the
 * output name BuildOutputName chooses, the decompression window's runs, rows and closing, the
 * causes decompressFile reports under injected write faults, and how the window lays out long
 * paths and causes. Inputs are made with szdd::compress, whose letter stands in the place of the
 * underscore. The Decompression fixture opens the window from a started main window, with its
 * folder lists pointed at two temporary folders. run clicks Decompress and waits for the run to
 * end, since it goes through the event loop one file at a time. Questions are answered by scripted
 * prompts, filled in the order the code is expected to ask them.
 */
#include "container/decompression.h"
#include "container/decompression_commands.h"
#include "container/decompression_window.h"

#include "libs/codecs/szdd.h"
#include "libs/settings/safe_file.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "platform/forms/path_box.h"
#include "viewer/main_window.h"

#include "support/fixed_border.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"
#include "support/texts_shown.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <cerrno>
#include <functional>
#include <optional>

namespace tervolo {
namespace {

// Prompts are matched by their text, so these strings must equal the program's own, character for
// character.
const QString AskTitle = QStringLiteral("Cant find the extention");

QString assumeQuestion(const QString &source)
{
    return QStringLiteral("There is no proper extention found for '") + source
        + QStringLiteral("'. Do you want the program to asume the extention for you?");
}

QString replaceQuestion(const QString &output)
{
    return output + QStringLiteral(" already exist in the destination directory. Do you want to overwrite it?");
}

// Dereferences szdd::compress's result unchecked; every test input is compressible content.
QByteArray compressed(const QByteArray &content, char letter) { return *szdd::compress(content, letter); }

TEST(DecompressionNames, AnExtensionIsAssumedOnlyAfterYesAndFromTheTable)
{
    struct Case {
        const char *file;
        QByteArray bytes;
        std::function<void(test::ScriptedPrompts &, const QString &source)> script;
        const char *output; // "" for none
    };
    const auto ask = [](int answer) {
        return [answer](test::ScriptedPrompts &p, const QString &source) {
            p.expectMessage(assumeQuestion(source), vbYesNo, AskTitle, answer);
        };
    };
    const auto none = [](test::ScriptedPrompts &, const QString &) {};
    // A stored letter completes the extension in the case of the name ("photo.bm_" with p gives
    // photo.bmp, "PHOTO.BM_" gives PHOTO.BMP). A file that is not compressed keeps its name. With
    // no letter, or '.', the code asks, and on Yes takes an upper-case extension from its table
    // (bm_ gives BMP, gi_ gives GIF); No, or an extension the table lacks such as xy_, gives no
    // output.
    const QList<Case> cases{
        {"photo.bm_", compressed("x", 'p'), none, "photo.bmp"},
        {"PHOTO.BM_", compressed("x", 'p'), none, "PHOTO.BMP"},
        {"plain.bm_", "not compressed", none, "plain.bm_"},
        {"photo.bm_", compressed("x", 0), ask(vbYes), "photo.BMP"},
        {"photo.cu_", compressed("x", 0), ask(vbNo), ""},
        {"photo.gi_", compressed("x", '.'), ask(vbYes), "photo.GIF"},
        {"photo.xy_", compressed("x", 0),
         [](test::ScriptedPrompts &p, const QString &source) {
             p.expectMessage(assumeQuestion(source), vbYesNo, AskTitle, vbYes);
             p.expectMessage(QStringLiteral("Can't asume the extention. Try with other decompressor."), vbInformation,
                             QStringLiteral("Can't asume"));
         },
         ""},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString source = dir.filePath(QLatin1String(c.file));
        test::writeFile(source, c.bytes);
        test::ScriptedPrompts prompts;
        c.script(prompts, source);
        // An empty QString means no output; otherwise the name sits under "/out".
        const QString output = BuildOutputName(source, QStringLiteral("/out"), QLatin1String(c.file));
        EXPECT_EQ(output, *c.output ? QStringLiteral("/out/") + QLatin1String(c.output) : QString()) << c.file;
        // Every scripted question must have been asked, none left over.
        EXPECT_EQ(prompts.pending(), 0u) << c.file;
    }
}

class Decompression : public test::ProgramFixture {
protected:
    Form19 &openWindow()
    {
        Form1 &form = startMainWindow();
        // load comes before show, and both folder lists are set after it, so Dir1 lists the source
        // folder and Dir2 names the output folder.
        Form19 &window = wireDecompressionCommand(form).window();
        window.load();
        window.show();
        window.Dir1().setPath(source.path());
        window.Dir2().setPath(out.path());
        return window;
    }
    static void select(Form19 &window, const QStringList &names)
    {
        for (const QString &name : names)
            window.File1().setSelected(window.File1().findName(name), true);
    }
    // A run goes a file at a time through the event loop; the wait only
    // guards against a run that never ends.
    static testing::AssertionResult finished(Form19 &window)
    {
        // The run ends once running() turns false; the 60-second limit only stops a run that never
        // ends.
        if (QTest::qWaitFor([&window] { return !window.running(); }, 60000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the run never ended";
    }
    static testing::AssertionResult run(Form19 &window)
    {
        window.Command1_Click();
        return finished(window);
    }
    static QList<QStringList> rows(const Form19 &window)
    {
        // Each row holds three texts: output path, result and cause.
        QList<QStringList> rows;
        for (int i = 0; i < window.ListView1().topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = window.ListView1().topLevelItem(i);
            rows.append({item->text(0), item->text(1), item->text(2)});
        }
        return rows;
    }
    QString sourceFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = source.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }

    QTemporaryDir source;
    QTemporaryDir out;
};

TEST_F(Decompression, EachSelectedFileGivesItsRowAndNothingIsLost)
{
    const QByteArray bitmap = test::pictureBytes("bmp", {30, 20}, Qt::red);
    const QByteArray gif = test::tinyGif();
    const QByteArray jpeg = test::pictureBytes("jpg", {30, 20}, Qt::blue);
    sourceFile(QStringLiteral("a.bm_"), compressed(bitmap, 'p'));
    // b is stored without a letter, so its run asks the assume question.
    const QString b = sourceFile(QStringLiteral("b.gi_"), compressed(gif, 0));
    const QByteArray whole = compressed(jpeg, 'g');
    // c is half of a compressed JPEG, which cannot be read; d is empty, and e is never selected.
    sourceFile(QStringLiteral("c.jp_"), whole.left(whole.size() / 2));
    sourceFile(QStringLiteral("d.em_"), {});
    sourceFile(QStringLiteral("e.wm_"), compressed("unchosen", 'f'));
    // c.jpg already exists in the output holding "mine"; the replacement is allowed, yet the
    // failed read must leave it untouched.
    test::writeFile(out.filePath(QStringLiteral("c.jpg")), "mine");
    Form19 &window = openWindow();
    test::expectFixedBorder(window, true);
    EXPECT_EQ(window.File1().ListCount(), 5);
    select(window,
           {QStringLiteral("a.bm_"), QStringLiteral("b.gi_"), QStringLiteral("c.jp_"), QStringLiteral("d.em_")});

    // Questions follow file order: b's assumption comes before c's replacement, and a, which has
    // its letter, asks nothing.
    prompts.expectMessage(assumeQuestion(b), vbYesNo, AskTitle, vbYes);
    prompts.expectMessage(replaceQuestion(out.filePath(QStringLiteral("c.jpg"))), vbYesNo,
                          QStringLiteral("Allready exists"), vbYes);
    ASSERT_TRUE(run(window));

    const QString success = QStringLiteral("Success");
    // The empty d.em_ is written under its own name and reported Success, as the uncompressed file
    // in the name test keeps its name.
    const QList<QStringList> expected{
        {out.filePath(QStringLiteral("a.bmp")), success, {}},
        {out.filePath(QStringLiteral("b.GIF")), success, {}},
        {out.filePath(QStringLiteral("c.jpg")), QStringLiteral("Failed"),
         QStringLiteral("The Source file could not be read")},
        {out.filePath(QStringLiteral("d.em_")), success, {}},
    };
    EXPECT_EQ(rows(window), expected);
    EXPECT_EQ(test::readFile(out.filePath(QStringLiteral("a.bmp"))), bitmap);
    EXPECT_EQ(test::readFile(out.filePath(QStringLiteral("b.GIF"))), gif);
    EXPECT_EQ(test::readFile(out.filePath(QStringLiteral("c.jpg"))), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("d.em_"))));
    // a.bmp, b.GIF, c.jpg and d.em_ are the only files, so c's failed expansion left nothing
    // beside them.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 4);

    // A second run adds its rows below; a declined replacement adds none.
    window.File1().clearSelection();
    select(window, {QStringLiteral("a.bm_")});
    prompts.expectMessage(replaceQuestion(out.filePath(QStringLiteral("a.bmp"))), vbYesNo,
                          QStringLiteral("Allready exists"), vbNo);
    ASSERT_TRUE(run(window));
    // Answering No to the replacement leaves the count at 4, so a declined file adds no row.
    EXPECT_EQ(rows(window).size(), 4);
    prompts.expectMessage(replaceQuestion(out.filePath(QStringLiteral("a.bmp"))), vbYesNo,
                          QStringLiteral("Allready exists"), vbYes);
    ASSERT_TRUE(run(window));
    ASSERT_EQ(rows(window).size(), 5);
    // The new row for a.bmp equals the first row of the first run.
    EXPECT_EQ(rows(window).last(), expected.first());

    window.close();
    // Closing and loading again clears the rows and puts the source list and the destination box
    // back to the current folder.
    window.load();
    EXPECT_EQ(rows(window).size(), 0);
    EXPECT_EQ(window.Dir1().Path(), QDir::currentPath());
    EXPECT_EQ(window.Text2().text(), QDir::currentPath());
}

TEST_F(Decompression, AFileIsNeverExpandedOntoItself)
{
    const QString plain = sourceFile(QStringLiteral("plain.cu_"), "not compressed");
    Form19 &window = openWindow();
    // With Dir2 on the source folder, the uncompressed plain.cu_ would keep its name and land on
    // itself; it must fail and stay unchanged.
    window.Dir2().setPath(source.path());
    select(window, {QStringLiteral("plain.cu_")});
    ASSERT_TRUE(run(window));
    const QList<QStringList> expected{
        {plain, QStringLiteral("Failed"), QStringLiteral("The destination file is the source file itself")}};
    EXPECT_EQ(rows(window), expected);
    EXPECT_EQ(test::readFile(plain), QByteArray("not compressed"));
}

// A destination that cannot be written is told by the system's cause, not by
// the LZ text's guess; a file that was to be replaced stays as it was.
TEST(DecompressionFailures, ADestinationThatCannotBeWrittenIsToldByItsCause)
{
    struct Case {
        const char *what;
        // No step means no fault is injected; the "gone" case fails because its folder is never
        // created.
        std::optional<WriteStep> step;
        int errnoValue;
        const char *destination; // under the output folder
        const char *cause;
    };
    const Case cases[] = {
        {"full disk", WriteStep::Write, ENOSPC, "", "Disk full"},
        {"full disk found by the sync", WriteStep::Sync, ENOSPC, "", "Disk full"},
        {"broken device", WriteStep::Write, EIO, "", "Device I/O error"},
        {"folder gone", std::nullopt, 0, "gone", "Path not found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir source;
        QTemporaryDir out;
        test::writeFile(source.filePath(QStringLiteral("a.bm_")), compressed("picture", 'p'));
        // The destination is the output folder itself, or "gone" below it, which does not exist.
        const QString destination = *c.destination ? out.filePath(QLatin1String(c.destination)) : out.path();
        const QString output = QDir(destination).filePath(QStringLiteral("a.bmp"));
        // a.bmp in the output folder holds "mine" in every case, so only a destination of the
        // output folder itself asks the replacement question.
        test::writeFile(out.filePath(QStringLiteral("a.bmp")), "mine");
        test::ScriptedPrompts prompts;
        if (!*c.destination)
            prompts.expectMessage(replaceQuestion(output), vbYesNo, QStringLiteral("Allready exists"), vbYes);
        std::optional<InjectedWriteFault> fault;
        // The fault is armed with the given step and errno only when a step is given.
        if (c.step)
            fault.emplace(*c.step, c.errnoValue);
        const std::optional<DecompressionRow> row = decompressFile(source.path(), QStringLiteral("a.bm_"), destination);
        // The fault lives only around decompressFile, so the file reads below are not affected.
        fault.reset();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->file, output);
        EXPECT_EQ(row->result, QStringLiteral("Failed"));
        EXPECT_EQ(row->cause, QString::fromLatin1(c.cause));
        EXPECT_EQ(test::readFile(out.filePath(QStringLiteral("a.bmp"))), QByteArray("mine"));
        // Only a.bmp is left, hidden entries included, so no temporary file stays beside it.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("a.bmp")});
    }
}

// Answers the scripted questions, and presses Close while the first one is up.
class ClosingPrompts : public test::ScriptedPrompts {
public:
    // Runs once, before the first question is answered.
    std::function<void()> whileAsked;
    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override
    {
        if (whileAsked)
            std::exchange(whileAsked, nullptr)();
        return ScriptedPrompts::messageBox(parent, text, style, title);
    }
};

TEST_F(Decompression, CloseDuringARunStopsItAfterTheFileInHand)
{
    for (const char *name : {"a.bm_", "b.bm_", "c.bm_"}) {
        sourceFile(QLatin1String(name), compressed(name, 'p'));
        // chopped(1) plus 'p' turns "a.bm_" into "a.bmp", so every file's output already exists
        // and asks to be replaced.
        test::writeFile(out.filePath(QLatin1String(name).chopped(1) + QLatin1Char('p')), "mine");
    }
    Form19 &window = openWindow();
    select(window, {QStringLiteral("a.bm_"), QStringLiteral("b.bm_"), QStringLiteral("c.bm_")});
    ClosingPrompts prompts;
    bool listsOffMeanwhile = false;
    // Records whether Decompress, the file list and both folder lists are disabled while the
    // question is up, then presses Escape, which is Close.
    prompts.whileAsked = [&] {
        listsOffMeanwhile = !window.Command1().isEnabled() && !window.File1().isEnabled() && !window.Dir1().isEnabled()
            && !window.Dir2().isEnabled();
        QTest::keyClick(&window, Qt::Key_Escape);
    };
    // Only a's question is scripted: after Close the run stops once a is done, so b.bmp still
    // holds "mine" and there is one row.
    prompts.expectMessage(replaceQuestion(out.filePath(QStringLiteral("a.bmp"))), vbYesNo,
                          QStringLiteral("Allready exists"), vbYes);
    ASSERT_TRUE(run(window));
    EXPECT_TRUE(listsOffMeanwhile);
    ASSERT_EQ(rows(window).size(), 1);
    EXPECT_EQ(rows(window).first().at(1), QStringLiteral("Success"));
    EXPECT_EQ(test::readFile(out.filePath(QStringLiteral("b.bmp"))), QByteArray("mine"));
    // The Escape pressed during the run left the window on screen; the close after the run hides
    // it.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Command1().isEnabled());
    window.close();
    EXPECT_FALSE(window.isVisible());
}

// Decompress stays the Enter button: the run moves the focus off it while it
// is disabled, and Enter afterwards must not close the window with its rows.
TEST_F(Decompression, EnterAfterARunDecompressesAgainAndKeepsTheRows)
{
    sourceFile(QStringLiteral("a.bm_"), compressed("x", 'p'));
    Form19 &window = openWindow();
    // The window is made active so the key clicks reach its focus widget.
    QApplication::setActiveWindow(&window);
    select(window, {QStringLiteral("a.bm_")});
    window.Command1().setFocus();
    // Keys go to whatever holds the focus, the way a user's would, including after the run has
    // moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finished(window));
    ASSERT_EQ(rows(window).size(), 1);

    // The second Return asks to replace a.bmp, and No adds no row; Escape then closes the window.
    prompts.expectMessage(replaceQuestion(out.filePath(QStringLiteral("a.bmp"))), vbYesNo,
                          QStringLiteral("Allready exists"), vbNo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finished(window));
    EXPECT_EQ(prompts.pending(), 0u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(rows(window).size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The path boxes are narrower than a deep folder's path: a path that fits
// shows whole, a longer one its end behind an ellipsis and whole in its
// tooltip, and the window keeps its size. The folder lists tell their long
// names whole in their tooltips.
TEST_F(Decompression, APathTooLongForItsBoxShowsItsEndAndIsWholeInItsTooltip)
{
    const QString deep = source.filePath(
        QStringLiteral("a rather quite long folder name/another quite long subfolder name with more words"));
    ASSERT_TRUE(QDir().mkpath(deep));
    Form19 &window = openWindow();
    const QSize size = window.size();
    const struct {
        const char *what;
        FolderListBox &list;
        PathBox &box;
        QString path;
        bool whole;
    } cases[] = {
        {"source, root", window.Dir1(), window.Text1(), QStringLiteral("/"), true},
        {"source, deep", window.Dir1(), window.Text1(), deep, false},
        {"destination, deep", window.Dir2(), window.Text2(), deep, false},
        {"destination, root", window.Dir2(), window.Text2(), QStringLiteral("/"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.list.setPath(c.path);
        const QString shown = c.box.shownText();
        EXPECT_EQ(c.box.text(), c.path);
        // Whatever is shown must fit the box's content width.
        EXPECT_LE(c.box.fontMetrics().horizontalAdvance(shown), c.box.contentsRect().width());
        if (c.whole) {
            EXPECT_EQ(shown, c.path);
            EXPECT_EQ(c.box.toolTip(), QString());
        } else {
            // U+2026 is the ellipsis; the text after it must be the end of the path.
            EXPECT_TRUE(shown.startsWith(QChar(0x2026)) && c.path.endsWith(shown.mid(1))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral("with more words"))) << shown.toStdString();
            EXPECT_EQ(c.box.toolTip(), c.path);
        }
        EXPECT_EQ(window.size(), size);
        // No text anywhere in the window may be cut short, and the window must keep its size.
        EXPECT_EQ(test::textsCutShort(window), QStringList());
    }
}

// A cause is longer than its column: it wraps within it and its row grows,
// so each shows whole at the window's size in the usual desktop font sizes,
// as do the headers and the results; a long output path shows its end and is
// whole in its tooltip.
TEST_F(Decompression, EveryCauseShowsWholeInItsRow)
{
    QStringList causes;
    // Takes the LzErrorText texts for codes -1 down to -8, plus the self-overwrite text, so the
    // cause column is tried with each of them.
    for (int code = -1; code >= -8; --code)
        causes << LzErrorText(code);
    causes << QStringLiteral("The destination file is the source file itself");
    const QString longPath =
        out.filePath(QStringLiteral("a_rather_long_name_of_a_holiday_picture_from_the_summer.bmp"));
    const QFont desktop = QApplication::font();
    // Each of the two point sizes builds a new window under that application font.
    for (const double points : {9.0, 11.0}) {
        SCOPED_TRACE(points);
        QFont font = desktop;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        Form19 &window = openWindow();
        for (const QString &cause : std::as_const(causes))
            window.addResultRow({longPath, QStringLiteral("Failed"), cause});
        window.addResultRow({out.filePath(QStringLiteral("a.bmp")), QStringLiteral("Success"), {}});

        QTreeWidget &list = window.ListView1();
        const QFontMetrics metrics = list.fontMetrics();
        // The cell's text is taken as inset by the focus frame margin plus one on each side, and
        // the wrapped height is measured in that narrower rectangle.
        const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
        const auto wrappedHeight = [&](const QRect &cell, const QString &text) {
            return metrics.boundingRect(cell.adjusted(margin, 0, -margin, 0), Qt::TextWordWrap, text).height();
        };
        const auto causeCell = [&](int row) { return list.visualRect(list.model()->index(row, 2)); };
        // The rows take their heights once the columns have their widths.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (int row = 0; row < causes.size(); ++row)
                if (causeCell(row).height() < wrappedHeight(causeCell(row), causes.at(row)))
                    return false;
            return true;
        }));
        for (int row = 0; row < causes.size(); ++row) {
            SCOPED_TRACE(causes.at(row).toStdString());
            const QRect cell = causeCell(row);
            EXPECT_LE(wrappedHeight(cell, causes.at(row)), cell.height());
            // The cause cell must end inside the viewport, so no cause needs horizontal scrolling.
            EXPECT_LE(cell.right(), list.viewport()->width());
            EXPECT_EQ(list.topLevelItem(row)->toolTip(2), causes.at(row));
            EXPECT_EQ(list.topLevelItem(row)->toolTip(0), longPath);
        }
        for (const QString &result : {QStringLiteral("Failed"), QStringLiteral("Success")})
            EXPECT_LE(metrics.horizontalAdvance(result) + 2 * margin, list.columnWidth(1)) << result.toStdString();
        const QHeaderView &header = *list.header();
        const int headerMargin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        // Each header's text, plus the header margin on both sides, must fit its section.
        for (int column = 0; column < 3; ++column)
            EXPECT_LE(header.fontMetrics().horizontalAdvance(list.headerItem()->text(column)) + 2 * headerMargin,
                      header.sectionSize(column))
                << column;
        EXPECT_EQ(test::textsCutShort(window), QStringList());
        // Resetting the program closes the window, so the next font size opens a new one.
        program.reset();
    }
    // Gives the desktop font back to later tests.
    QApplication::setFont(desktop);
}

} // namespace
} // namespace tervolo
