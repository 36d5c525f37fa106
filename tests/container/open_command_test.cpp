/*
 * Drives the main window's Open command from end to end. Each test queues the Open dialog's answer
 * in the fixture's prompts, runs the menu command, and checks the caption, the file list with its
 * pattern and index, the status panels and container mode. Two plain tests pin the helpers that
 * turn a chosen filter index into the list's pattern. Containers are written with kyv::create.
 * Their password dialogs are answered from inside their modal loops by whenModal handlers, which
 * must be armed before the command runs, because the command returns only once the dialog has
 * closed.
 */
#include "container/open_command.h"

#include "container/password_dialog.h"
#include "core/shared_state.h"
#include "libs/codecs/kyv_codec.h"
#include "libs/settings/folders.h"
#include "platform/forms/file_list_box.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include "container/modal_driver.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

namespace tervolo {
namespace {

using test::whenModal;
using test::writeFile;

// The pattern of filter 1, the first entry of the Open filter. Tests compare the file list's
// pattern with it to see that the list was set back to every picture kind.
const QString Pictures = QStringLiteral("*.bmp;*.ico;*.gif;*.wmf;*.jpg;*.jpe;*.emf;*.cur");

class Open : public test::ProgramFixture {
protected:
    // Answers the Open dialog with a file and a filter, then gives the command.
    void open(Form1 &form, const QString &path, int filterIndex)
    {
        // The answer is queued before the command runs, because the command asks for the file
        // while it is running.
        prompts.expectOpenFile({true, path, filterIndex});
        form.commands().run(MenuItem::menu1o);
    }
    void kyvFile(const QString &name, const QByteArray &password)
    {
        // Writes a container of `photo`, as bmp bytes under `password`, at the path picturePath
        // gives for the name. Only the container bytes of kyv::create's result are kept.
        writeFile(picturePath(name), kyv::create(photo, "bmp", password).container);
    }
    // Answers the password dialogs in turn, each with its text and OK, or
    // with Close for an empty one; `asked` counts them.
    void answerPasswords(QStringList answers)
    {
        // Ends the chain: with no answers left, no handler is armed.
        if (answers.isEmpty())
            return;
        // Each handler answers one dialog and then arms the next with the answers that remain. The
        // list is captured by value and the lambda is mutable, so takeFirst shortens only this
        // handler's copy. For {"tulip", ""}, the first dialog gets tulip and OK, and the second
        // gets Close.
        whenModal<Form18>([this, answers](Form18 &dialog) mutable {
            ++asked;
            const QString typed = answers.takeFirst();
            if (typed.isEmpty()) {
                dialog.CmdClose_Click();
            } else {
                dialog.Text1().setText(typed);
                dialog.CmdOk_Click();
            }
            // Armed after this dialog's button has been pressed, so the next answer goes to
            // whichever password dialog is modal after that click.
            answerPasswords(answers);
        });
    }

    // The picture inside every container: 64 by 48 bmp bytes, which is why opened containers are
    // expected at QSize(64, 48).
    const QByteArray photo = test::pictureBytes("bmp", {64, 48}, Qt::magenta);
    // Counts the dialogs answered by answerPasswords over the whole test. It is never reset
    // between commands.
    int asked = 0;
};

TEST(OpenFilters, NineEntriesWithTheirListPatterns)
{
    // The filter string alternates a description and its pattern, separated by '|'. There are nine
    // pairs, with the Pictures pattern first and the container kind last.
    EXPECT_EQ(openDialogFilter(),
              QStringLiteral("Pictures (*.bmp;*.ico;*.gif;*.wmf;*.jpg;*.jpe;*.emf;*.cur)|") + Pictures
                  + QStringLiteral("|Bitmap(*.bmp)|*.bmp|Icon(*.ico)|*.ico|Graphical Interchange Format(*.gif)|*.gif|"
                                   "Windows Metafile(*.wmf)|*.wmf|Windows Extended Metafile(*.emf)|*.emf|"
                                   "Joint Photographic Experts Group(*.jpg;*.jpe)|*.jpg;*.jpe|Cursor(*.cur)|*.cur|"
                                   "Tervolo file(*.kyv)|*.kyv"));
    // Filter indexes count from 1, like the entries above: 1 gives the Pictures pattern and 9 the
    // container pattern. 0 and 10 lie outside the entries and give no pattern. Index 3 is pinned
    // with the spelling '*.Ico' that the helper returns.
    const std::pair<int, std::optional<QString>> cases[] = {
        {0, std::nullopt},
        {1, Pictures},
        {3, QStringLiteral("*.Ico")},
        {7, QStringLiteral("*.jpg;*.jpe")},
        {9, QStringLiteral("*.kyv")},
        {10, std::nullopt},
    };
    for (const auto &[index, pattern] : cases)
        EXPECT_EQ(listPatternForFilter(index), pattern) << index;
}

TEST_F(Open, TheFirstPictureShowsAtFullSizeUnlessTheListFitsIt)
{
    // Runs once with the file list hidden and once with it shown, because the zoom chosen for the
    // first picture depends on the list: 1 when hidden, 4 when shown.
    for (const bool listShown : {false, true}) {
        SCOPED_TRACE(listShown);
        const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")});
        Form1 &form = startMainWindow();
        form.File1().setVisible(listShown);
        // Read before opening, because the dialog is expected to start in the folder that was
        // current before the command.
        const QString initial = form.CurrentFolder();
        // b.bmp is the second of two files, which gives index 1 and the panel text " 2/ 2". Filter
        // 2 is the Bitmap entry, so the list takes *.bmp rather than the Pictures pattern.
        open(form, dir + QStringLiteral("b.bmp"), 2);
        EXPECT_EQ(prompts.calls().back().file.title, QStringLiteral("Open picture file"));
        EXPECT_EQ(prompts.calls().back().file.initialFolder, initial);
        EXPECT_EQ(form.ZoomLevel(), listShown ? 4 : 1);
        EXPECT_EQ(form.Caption(), dir + QStringLiteral("b.bmp"));
        EXPECT_EQ(form.CurrentFolder(), dir);
        EXPECT_EQ(form.File1().Pattern(), QStringLiteral("*.bmp"));
        EXPECT_EQ(form.File1().ListIndex(), 1);
        EXPECT_EQ(form.StatusBar1().panelText(1), QStringLiteral(" 2/ 2"));
        EXPECT_EQ(form.Picture2().size(), QSize(50, 30));
        EXPECT_TRUE(form.commands().buttonEnabled(ToolbarButton::Print));
        // Tears the program down, so the next pass starts from a fresh main window with its own
        // state.
        program.reset();
    }
}

TEST_F(Open, CancelChangesNothing)
{
    const QString dir = folderOf({QStringLiteral("a.bmp")});
    Form1 &form = startMainWindow();
    open(form, dir + QStringLiteral("a.bmp"), 1);
    const QString panel6 = form.StatusBar1().panelText(6);
    // The default answer is the cancel this test is named for. Everything read afterwards must
    // still match the first opening.
    prompts.expectOpenFile({});
    form.commands().run(MenuItem::menu1o);
    EXPECT_EQ(form.Caption(), dir + QStringLiteral("a.bmp"));
    EXPECT_EQ(form.File1().Pattern(), Pictures);
    EXPECT_EQ(form.StatusBar1().panelText(6), panel6);
    EXPECT_FALSE(form.document().KyvMode());
    EXPECT_EQ(prompts.calls().back().file.filterIndex, 1) << "the next opening keeps the filter chosen last";
}

TEST(OpenFilters, TheListShowsTheKindOfTheOpenedFile)
{
    // Each case gives the filter chosen, whether the opened file is a container, the list's
    // pattern before, and the pattern expected after.
    const struct {
        int filterIndex;
        bool container;
        QString current;
        QString pattern;
    } cases[] = {
        {2, false, Pictures, QStringLiteral("*.bmp")}, // the chosen filter, when it lists the file's kind
        {9, true, Pictures, QStringLiteral("*.kyv")},
        {1, true, Pictures, QStringLiteral("*.kyv")},
        {7, true, Pictures, QStringLiteral("*.kyv")},
        {9, false, QStringLiteral("*.kyv"), Pictures},
        {0, false, QStringLiteral("*.KYV"), Pictures}, // no filter: the list's own pattern, mended too
        {0, true, QStringLiteral("*.kyv"), QStringLiteral("*.kyv")},
        {0, false, QStringLiteral("*.gif"), QStringLiteral("*.gif")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.filterIndex << " " << c.container << " " << c.current.toStdString());
        // The cases trace the rules. A container gets *.kyv under any filter. A picture under
        // filter 2 gets *.bmp, but under the container filter 9 it falls back to Pictures. With no
        // filter (0), the current pattern stays unless it names containers, in any letter case;
        // for a picture that falls back to Pictures.
        EXPECT_EQ(listPatternForOpened(c.filterIndex, c.container, c.current), c.pattern);
    }
}

// The file's extension chooses container mode, and the list shows files of
// that kind whatever the filter: the file stands in it, and Refresh reads
// the folder's files as what they are.
TEST_F(Open, TheListAndContainerModeFollowTheOpenedFileWhateverTheFilter)
{
    const struct {
        const char *name;
        int filterIndex;
        bool container;
        QString pattern;
    } cases[] = {
        {"a.kyv", 1, true, QStringLiteral("*.kyv")},
        {"b.bmp", 9, false, Pictures},
    };
    // Both files are written before the loop, and each pass opens one of them in a fresh main
    // window.
    kyvFile(QStringLiteral("a.kyv"), "");
    folderOf({QStringLiteral("b.bmp")});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = picturePath(QString::fromLatin1(c.name));
        Form1 &form = startMainWindow();
        // Each file is opened under a filter that does not list its kind: the container under
        // Pictures, and the picture under the container filter.
        open(form, path, c.filterIndex);
        EXPECT_EQ(form.document().KyvMode(), c.container);
        EXPECT_EQ(form.File1().Pattern(), c.pattern);
        EXPECT_EQ(form.File1().FileName(), QString::fromLatin1(c.name));
        EXPECT_EQ(form.StatusBar1().panelText(1), QStringLiteral(" 1/ 1"));
        EXPECT_FALSE(form.Picture2().isEmpty());

        form.commands().run(MenuItem::Mref); // no message: the scripted prompts fail on one
        // Refresh keeps the same file on show with the same single-entry count, so the folder was
        // read with the pattern of the opened kind.
        EXPECT_EQ(form.Caption(), path);
        EXPECT_FALSE(form.Picture2().isEmpty());
        EXPECT_EQ(form.StatusBar1().panelText(1), QStringLiteral(" 1/ 1"));
        program.reset();
    }
}

// The list selects the very file, not another that begins with its name.
TEST_F(Open, TheListSelectsTheFileByItsExactName)
{
    const QString dir = folderOf({QStringLiteral("a.jpg")});
    // A second file whose name is a prefix of a.jpg, holding bmp bytes under a .jp name.
    test::writePicture(dir + QStringLiteral("a.jp"), {20, 20}, Qt::red, "bmp");
    Form1 &form = startMainWindow();
    // The load count before the command, so that exactly one load can be checked afterwards.
    const int loads = form.loadCount();
    // Filter 7 lists *.jpg;*.jpe, so the list holds a.jpg but not a.jp. A match by prefix would
    // select a.jpg; the exact match finds nothing and leaves the index at -1.
    open(form, dir + QStringLiteral("a.jp"), 7);
    EXPECT_EQ(form.File1().ListIndex(), -1);
    EXPECT_EQ(form.Caption(), dir + QStringLiteral("a.jp"));
    EXPECT_EQ(form.loadCount(), loads + 1) << "nothing else is loaded";
}

TEST_F(Open, AMissingFileOrAFailedLoadIsToldAndLeavesNoDecodedFile)
{
    const QString dir = folderOf({QStringLiteral("a.bmp")});
    kyvFile(QStringLiteral("locked.kyv"), "tulip");
    writeFile(dir + QStringLiteral("broken.bmp"), "no picture");
    Form1 &form = startMainWindow();
    open(form, dir + QStringLiteral("a.bmp"), 1);
    // Panel 6 and the folder's files are taken after a good opening. They are the baseline that
    // every failure below must leave untouched.
    const QString panel6 = form.StatusBar1().panelText(6);
    const QStringList files = QDir(dir).entryList(QDir::Files);

    // The missing file comes first, then the unreadable picture, then the locked container whose
    // password dialog is closed.
    prompts.expectOpenFile({true, dir + QStringLiteral("gone.bmp"), 2});
    prompts.expectMessage(QStringLiteral("File not found.Please, varify correct filename was given."), vbExclamation,
                          QStringLiteral("Error"));
    form.commands().run(MenuItem::menu1o);
    EXPECT_EQ(form.File1().Pattern(), Pictures) << "the list keeps its pattern";

    prompts.expectOpenFile({true, dir + QStringLiteral("broken.bmp"), 1});
    prompts.expectMessage(QStringLiteral("Invalid picture"), vbCritical, QStringLiteral("Error"));
    form.commands().run(MenuItem::menu1o);
    EXPECT_EQ(form.StatusBar1().panelText(6), panel6);
    EXPECT_EQ(form.Caption(), dir + QStringLiteral("a.bmp"));

    // Armed before the command. The empty answer presses Close on the password dialog, which leads
    // to the Require password message.
    answerPasswords({QString()});
    prompts.expectOpenFile({true, dir + QStringLiteral("locked.kyv"), 9});
    prompts.expectMessage(QStringLiteral("Require password"), vbCritical, QStringLiteral("Error"));
    form.commands().run(MenuItem::menu1o);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.StatusBar1().panelText(6), panel6);
    // No decoded copy of the container is left beside it, nor in the folder windowsFolder returns,
    // hidden files included.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), files);
    EXPECT_EQ(QDir(windowsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Done when: a container opens with its password asked once; the folder's
// others with the same password open silently, another one asks again.
TEST_F(Open, APasswordIsAskedOncePerPassword)
{
    // a and b share one password and c has another, so stepping from b to c needs a second
    // question.
    kyvFile(QStringLiteral("a.kyv"), "tulip");
    kyvFile(QStringLiteral("b.kyv"), "tulip");
    kyvFile(QStringLiteral("c.kyv"), "rose");
    Form1 &form = startMainWindow();
    // The first dialog gets tulip. The second is closed, which leaves c unopened, with panel 6
    // telling why.
    answerPasswords({QStringLiteral("tulip"), QString()});
    open(form, picturePath(QStringLiteral("a.kyv")), 9);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.Picture2().size(), QSize(64, 48));
    EXPECT_EQ(form.File1().ListCount(), 3);
    EXPECT_EQ(form.ZoomLevel(), 4) << "the list's click showed it once more, fitted";

    // b.kyv opens without a question, because its password matches the one remembered from a.kyv.
    form.File1().setListIndex(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.CurrentFile(), picturePath(QStringLiteral("b.kyv")));
    EXPECT_EQ(form.Picture2().size(), QSize(64, 48));

    form.File1().setListIndex(2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(form.StatusBar1().panelText(6), QStringLiteral("Require password"));
    EXPECT_TRUE(form.Picture2().isEmpty());
}

// A failed Open is told once, and the picture on show, the list with its
// pattern, the panels and the commands stay as they were.
TEST_F(Open, AFailedOpenIsToldOnceAndLeavesEverythingAsItWas)
{
    struct Case {
        const char *name;
        int filterIndex;
        QString message;
        int style;
        bool asksPassword;
    };
    // Each case names a file in another folder, the filter chosen, the message it must produce
    // with its style, and whether a password dialog comes first.
    const QList<Case> cases{
        {"missing.bmp", 2, QStringLiteral("File not found.Please, varify correct filename was given."), vbExclamation,
         false},
        {"broken.bmp", 2, QStringLiteral("Invalid picture"), vbCritical, false},
        {"d.png", 1, QStringLiteral("Invalid picture"), vbCritical, false},
        {"damaged.kyv", 9, QStringLiteral("This file is not a Tervolo (.kyv) file. Unable to convert."), vbInformation,
         false},
        {"locked.kyv", 9, QStringLiteral("Require password"), vbCritical, true},
    };
    const QString dir = folderOf({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")});
    // The failing files live outside the listed folder, so any change of the list's path would
    // show in the state.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("broken.bmp")), "no picture");
    writeFile(elsewhere.filePath(QStringLiteral("damaged.kyv")), "no container");
    test::writePicture(elsewhere.filePath(QStringLiteral("d.png")), {20, 20}, Qt::red);
    writeFile(elsewhere.filePath(QStringLiteral("locked.kyv")), kyv::create(photo, "bmp", "tulip").container);
    Form1 &form = startMainWindow();
    open(form, dir + QStringLiteral("b.bmp"), 1);
    // Collects 14 entries. Entries 0 to 7 are the caption, pattern, path, count, index, the two
    // navigation buttons and container mode; entries 8 to 13 are panels 1 to 6.
    const auto state = [&form] {
        QStringList panels;
        for (int panel = 1; panel <= 6; ++panel)
            panels << form.StatusBar1().panelText(panel);
        return QStringList{form.Caption(),
                           form.File1().Pattern(),
                           form.File1().Path(),
                           QString::number(form.File1().ListCount()),
                           QString::number(form.File1().ListIndex()),
                           QString::number(form.commands().buttonEnabled(ToolbarButton::NextImage)),
                           QString::number(form.commands().buttonEnabled(ToolbarButton::PreviousImage)),
                           QString::number(form.document().KyvMode())}
        + panels;
    };
    const QStringList before = state();
    // Entry 8 is panel 1: b.bmp is the second of three files.
    ASSERT_EQ(before.at(8), QStringLiteral(" 2/ 3"));
    const QImage shown = form.Picture2().toImage();
    // No "LOADING...." beside the message: the load is over when it is told.
    QStringList panel6WhileTold;
    // Records panel 6 at the moment each message is shown, so the check below sees what the user
    // reads beside it.
    prompts.whileAsked([&](const test::PromptCall &call) {
        if (call.kind == test::PromptCall::Message)
            panel6WhileTold << form.StatusBar1().panelText(6);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the locked container asks for a password. Close is armed for its dialog before the
        // command runs.
        if (c.asksPassword)
            answerPasswords({QString()});
        prompts.expectOpenFile({true, elsewhere.filePath(QLatin1String(c.name)), c.filterIndex});
        prompts.expectMessage(c.message, c.style, QStringLiteral("Error"));
        form.commands().run(MenuItem::menu1o);
        // Every scripted prompt of the case was used, the message included.
        EXPECT_EQ(prompts.pending(), 0u);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(form.Picture2().toImage(), shown);
        // Entry 13 is panel 6 before the case. Exactly one message was shown, and panel 6 still
        // held that text while it was up.
        EXPECT_EQ(panel6WhileTold, QStringList{before.at(13)});
        panel6WhileTold.clear();
    }
    // Only locked.kyv brings up a password dialog.
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace tervolo
