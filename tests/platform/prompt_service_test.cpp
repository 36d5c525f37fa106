/*
 * Checks the desktop prompts: message box styles, the input box, the translation of runtime filter
 * strings, the file dialog's program filter and size, and the scripted prompt double used by other
 * tests. A modal prompt blocks the calling thread, so each test first queues a zero-delay
 * single-shot timer. That timer fires inside the prompt's own event loop, finds the active modal
 * widget, reads its state and then presses or rejects it so the blocking call returns. The
 * ScriptedPrompts tests check that MsgBox and InputBox calls are matched against queued
 * expectations in order.
 */
#include "platform/prompts/desktop_prompts.h"
#include "platform/prompts/input_box_dialog.h"

#include "support/fixed_border.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// Presses a button of the next modal message box once it is up.
void pressWhenShown(QMessageBox::StandardButton which, QMessageBox **seen)
{
    // A zero-delay timer runs only once the modal event loop spins, so by then the message box is
    // the active modal widget.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *seen = box;
        // Clicking the standard button closes the box, and the blocking messageBox call returns
        // the answer that belongs to that button.
        box->button(which)->click();
    });
}

// One row per message box style: the style flags passed in, the icon the box must show, the button
// to press and the answer messageBox must return.
struct BoxCase {
    int style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int answer;
};

TEST(DesktopPrompts, MessageBoxStylesGiveTheirButtonsIconsAndAnswers)
{
    // Each style combines a button set with an icon flag. For example, vbYesNo | vbQuestion must
    // show the Question icon, and pressing No must give vbNo. A style with no icon flag must show
    // no icon.
    const BoxCase cases[] = {
        {vbOKOnly, QMessageBox::NoIcon, QMessageBox::Ok, vbOK},
        {vbCritical, QMessageBox::Critical, QMessageBox::Ok, vbOK},
        {vbYesNo | vbQuestion, QMessageBox::Question, QMessageBox::No, vbNo},
        {vbYesNoCancel | vbExclamation, QMessageBox::Warning, QMessageBox::Cancel, vbCancel},
        {vbOKCancel | vbInformation, QMessageBox::Information, QMessageBox::Ok, vbOK},
        {vbRetryCancel, QMessageBox::NoIcon, QMessageBox::Retry, vbRetry},
        {vbAbortRetryIgnore, QMessageBox::NoIcon, QMessageBox::Ignore, vbIgnore},
    };
    // A single DesktopPrompts is reused for every row, so nothing may carry over from one box to
    // the next.
    DesktopPrompts desktop;
    for (const BoxCase &c : cases) {
        QMessageBox *seen = nullptr;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        Qt::WindowFlags flags;
        // This inspecting timer is queued before the one from pressWhenShown, so the box's icon,
        // format and flags are read before the press closes it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            format = box->textFormat();
            flags = box->windowFlags();
        });
        pressWhenShown(c.press, &seen);
        // The text carries HTML tags. The PlainText check below shows that they are shown
        // literally and not rendered.
        EXPECT_EQ(desktop.messageBox(nullptr, QStringLiteral("<b>a.jpg</b>"), c.style, QStringLiteral("T")), c.answer)
            << c.style;
        EXPECT_EQ(icon, c.icon) << c.style;
        EXPECT_EQ(format, Qt::PlainText);
        // Only the close box: the window system's own choice adds minimise and maximise.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        // Setting CustomizeWindowHint with only the close button leaves out the minimise and
        // maximise buttons that the window system would otherwise add.
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

TEST(DesktopPrompts, InputBoxShowsThePromptAsPlainText)
{
    // The prompt carries tags on purpose. The checks below show the order of the other two
    // strings: the title, then the default text.
    InputBoxDialog dialog(nullptr, QStringLiteral("<i>folder</i>"), QStringLiteral("Create new folder"),
                          QStringLiteral("New"));
    const auto labels = dialog.findChildren<QLabel *>();
    // The prompt is the dialog's only label, so its format is the one that decides how the tags
    // appear.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.text(), QStringLiteral("New"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create new folder"));
    test::expectFixedBorder(dialog, true);
}

TEST(DesktopPrompts, RuntimeFiltersBecomeQtFilters)
{
    // The runtime string alternates a description and a pattern, separated by '|'. Each pair
    // becomes a Qt filter, and ';' between patterns becomes a space: "Pictures|*.jpg;*.gif" gives
    // "Pictures (*.jpg *.gif)".
    EXPECT_EQ(qtNameFilters(QStringLiteral("Bitmap(*.bmp)|*.bmp|Pictures|*.jpg;*.gif")),
              (QStringList{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("Pictures (*.jpg *.gif)")}));
    EXPECT_EQ(qtNameFilters(QString()), QStringList());
    // A null string and a lone description with no pattern after it both give no filters at all.
    EXPECT_EQ(qtNameFilters(QStringLiteral("odd")), QStringList());
}

TEST(DesktopPrompts, TheProgramFilterKeepsItsTextAndListsWhatMayBeExecuted)
{
    QTemporaryDir dir;
    // Creates an empty file in the temporary folder and then sets its permission bits.
    const auto make = [&](const char *name, QFile::Permissions permissions) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(permissions);
    };
    // The three entries cover the cases: "viewer" is executable but lacks .exe, "setup.exe"
    // matches the pattern but is not executable, and "bin" is a folder.
    make("viewer", QFile::ReadOwner | QFile::ExeOwner);
    make("setup.exe", QFile::ReadOwner | QFile::WriteOwner);
    QDir(dir.path()).mkdir(QStringLiteral("bin"));

    QString filterText;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // "fileTypeCombo" is the filter combo box in Qt's widget-based file dialog. It shows the
        // filter text as the user sees it.
        filterText = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        QAbstractProxyModel *proxy = dialog->proxyModel();
        ASSERT_NE(proxy, nullptr);
        auto *files = qobject_cast<QFileSystemModel *>(proxy->sourceModel());
        ASSERT_NE(files, nullptr);
        const QModelIndex root = files->index(dir.path());
        // QFileSystemModel fills the folder in the background. The test waits up to five seconds
        // for all three entries before reading the filtered view.
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(root) == 3; }, 5000));
        // Rows are read through the proxy, so the list holds only what the dialog actually shows
        // after filtering.
        const QModelIndex shownRoot = proxy->mapFromSource(root);
        for (int row = 0; row < proxy->rowCount(shownRoot); ++row)
            listed.append(proxy->index(row, 0, shownRoot).data().toString());
        dialog->reject();
    });
    DesktopPrompts desktop;
    FileDialogRequest request;
    request.title = QStringLiteral("Open with..");
    request.filter = QStringLiteral("Program(*.exe)|*.exe");
    request.initialFolder = dir.path();
    EXPECT_FALSE(desktop.openFile(nullptr, request).accepted);
    EXPECT_EQ(filterText, QStringLiteral("Program(*.exe)"));
    listed.sort();
    // Folders stay listed so the user can move between them, and only files with execute
    // permission appear. setup.exe is hidden even though it matches *.exe.
    EXPECT_EQ(listed, QStringList({"bin", "viewer"}));
    // A filter whose pattern is not *.exe is not treated as a program filter.
    EXPECT_FALSE(isProgramFilter(QStringLiteral("Bitmap(*.bmp)|*.bmp")));
}

// The file dialog has room for its columns: two thirds of its window, at
// least 800 x 500, never more than the screen.
TEST(DesktopPrompts, TheFileDialogTakesRoomByItsWindow)
{
    // The expected sizes are capped by the screen's available area, so the test holds on small
    // screens too.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The size is two thirds of the window, with a minimum of 800 x 500. A 400 x 300 window would
    // give 267 x 200, so the dialog gets 800 x 500. A 1500 x 900 window gives 1000 x 600. A 3000 x
    // 3000 window gives 2000 x 2000 before the screen cap applies.
    const struct {
        QSize window;
        QSize expected;
    } cases[] = {
        {{400, 300}, QSize(800, 500).boundedTo(screen)},
        {{1500, 900}, QSize(1000, 600).boundedTo(screen)},
        {{3000, 3000}, QSize(2000, 2000).boundedTo(screen)},
    };
    for (const auto &c : cases) {
        // The window width names the failing case in the test output.
        SCOPED_TRACE(c.window.width());
        QWidget window;
        window.resize(c.window);
        QSize size;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            size = dialog->size();
            dialog->reject();
        });
        DesktopPrompts desktop;
        FileDialogRequest request;
        request.title = QStringLiteral("Open picture file");
        request.filter = QStringLiteral("Bitmap(*.bmp)|*.bmp");
        // The window is passed as the dialog's parent, so its size is what the dialog's size
        // follows.
        EXPECT_FALSE(desktop.openFile(&window, request).accepted);
        EXPECT_EQ(size, c.expected);
    }
}

TEST(ScriptedPrompts, AnswersInOrderAndResolvesTheDefaultTitle)
{
    test::ScriptedPrompts script;
    // MsgBox is called with no title, and the expectation names "Tervolo", which shows how the
    // default title is resolved. An expected answer of std::nullopt stands for a cancelled input
    // box, which InputBox returns as an empty string.
    script.expectMessage(QStringLiteral("Gone"), vbExclamation, QStringLiteral("Tervolo"), vbOK)
        .expectInput(QStringLiteral("Name?"), QStringLiteral("Ask"), QStringLiteral("x"), QStringLiteral("y"))
        .expectInput(QStringLiteral("Name?"), QStringLiteral("Ask"), QStringLiteral("y"), std::nullopt);
    EXPECT_EQ(MsgBox(QStringLiteral("Gone"), vbExclamation), vbOK);
    EXPECT_EQ(InputBox(QStringLiteral("Name?"), QStringLiteral("Ask"), QStringLiteral("x")), QStringLiteral("y"));
    EXPECT_EQ(InputBox(QStringLiteral("Name?"), QStringLiteral("Ask"), QStringLiteral("y")), QString());
    // Every prompt is recorded in order, including the cancelled one.
    EXPECT_EQ(script.calls().size(), 3u);
}

TEST(ScriptedPrompts, AnUnexpectedPromptFailsTheTest)
{
    // Each script lives inside the macro's block, so any failure it reports when it goes out of
    // scope falls inside the block being checked. A prompt with no expectation fails with
    // "unexpected message box".
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts script;
            MsgBox(QStringLiteral("surprise"));
        },
        "unexpected message box");
    // An expectation that is never used fails the test with "never came" when the script goes out
    // of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts script;
            script.expectMessage(QStringLiteral("a"), vbOKOnly, QStringLiteral("Tervolo"));
        },
        "never came");
}

} // namespace
} // namespace tervolo
