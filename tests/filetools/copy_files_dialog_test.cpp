/*
 * Tests the copy dialog (Form3) opened on the picture shown in the main window. The cases cover a
 * plain copy, copies refused for their target or name, a compressed copy made by an external
 * compressor process, failures of that process or of the write, a source that has gone, and the
 * pause of a running slide show. Each test shows pictures through the ShownPicture fixture, opens
 * the dialog, sets its folder, name and compress box, queues every expected message on the
 * scripted prompts and then clicks Command1. A compressed copy ends later, from the event loop, so
 * the tests wait for CompressExitCode to leave StillActive before checking the target, the
 * picture's folder and the program's private folder.
 */
#include "filetools/copy_files_dialog.h"

#include "libs/codecs/szdd.h"
#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"
#include "platform/forms/folder_list_box.h"
#include "viewer/slide_show.h"

#include "shown_picture_fixture.h"
#include "support/fixed_border.h"
#include "support/test_environment.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <optional>

namespace tervolo {
namespace {

// The caption every success message is expected to carry, including its trailing space.
const QString Copied = QStringLiteral("File copied ");

// Adds to the shown-picture fixture an opened copy dialog, an out folder for the targets, a tools
// folder for scripted compressors and the go file, and checks on the private folder and on the
// compressor's end.
class CopyFiles : public test::ShownPicture {
protected:
    // copyDialog hands back the same Form3 on each call, so a later call reopens the object a test
    // already holds. load runs before show, so each opening fills the fields from the picture
    // shown at that moment, as the first test checks after selecting another file.
    Form3 &openDialog()
    {
        Form3 &dialog = commands->copyDialog();
        dialog.load();
        dialog.show();
        return dialog;
    }
    // Queues the overwrite question for target together with the button the user answers with,
    // vbYes or vbNo.
    void expectReplaceQuestion(const QString &target, int answer)
    {
        prompts.expectMessage(target + QStringLiteral(" already exists. Do you want to overwrite it?"),
                              vbYesNo | vbQuestion, QStringLiteral("Confirm File Replace"), answer);
    }
    // A stand-in for the compressor, written as a shell script.
    QString fakeCompressor(const QByteArray &body)
    {
        // Each call numbers its script afresh (compress1, compress2, ...), so the several
        // compressors made in one test do not overwrite each other.
        const QString path = tools.filePath(QStringLiteral("compress%1").arg(++m_fakes));
        // The body runs under /bin/sh; the owner's execute bit set below is what lets QProcess
        // start the script.
        test::writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // What the compressed copy may leave in the program's private folder: nothing.
    QStringList privateLeftovers() const
    {
        // Hidden entries are listed too, so a leftover dot-named file or folder is also caught; an
        // empty list means the compressed copy left nothing behind.
        return QDir(windowsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The compressor is a process of its own that reports through the event
    // loop; the wait only guards against one that never ends.
    static testing::AssertionResult compressorEnded(const Form3 &dialog)
    {
        // CompressExitCode stays StillActive until the process's end has been handled. The 60000
        // ms only bounds the wait, which returns as soon as the code changes.
        if (QTest::qWaitFor([&dialog] { return dialog.CompressExitCode != Form3::StillActive; }, 60000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the compressor never ended";
    }

    // Where the copies are written; tools holds the compressor scripts and the go file.
    QTemporaryDir out;
    QTemporaryDir tools;

private:
    // Counter behind the numbered script names.
    int m_fakes = 0;
};

// Copies beach.jpg into out without compression, then replaces that copy only after Yes. It also
// checks that a reopened dialog keeps out as its folder and takes the newly selected picture's
// base name.
TEST_F(CopyFiles, APlainCopyAsksBeforeReplacingAndTheNextOpeningStartsInItsFolder)
{
    Form1 &form = show({QStringLiteral("beach.jpg"), QStringLiteral("sea.bmp")}, QStringLiteral("beach.jpg"));
    const QString source = picturePath(QStringLiteral("beach.jpg"));
    Form3 &dialog = openDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy files"));
    test::expectFixedBorder(dialog, true);
    // Text2 shows the full source path, and Text1 holds its base name without the extension, which
    // serves as the default target name.
    EXPECT_EQ(dialog.Text2().text(), source);
    EXPECT_EQ(dialog.Text1().text(), QStringLiteral("beach"));

    // Setting the folder list's path is mirrored into Text3.
    dialog.Dir1().setPath(out.path());
    EXPECT_EQ(dialog.Text3().text(), out.path());
    const QString target = out.filePath(QStringLiteral("beach.jpg"));
    prompts.expectMessage(QStringLiteral("File copied sucessfully to ") + target, vbInformation, Copied);
    // The target is absent here, so no replace question comes; only the success message is queued.
    dialog.Command1_Click();
    EXPECT_EQ(test::readFile(target), test::readFile(source));

    // An existing file is replaced only after Yes.
    test::writeFile(target, "mine");
    // After No the file keeps the user's content, and no success message follows.
    expectReplaceQuestion(target, vbNo);
    dialog.Command1_Click();
    EXPECT_EQ(test::readFile(target), QByteArray("mine"));
    expectReplaceQuestion(target, vbYes);
    prompts.expectMessage(QStringLiteral("File copied sucessfully to ") + target, vbInformation, Copied);
    dialog.Command1_Click();
    EXPECT_EQ(test::readFile(target), test::readFile(source));

    // Command2 only hides the dialog; the same object is reopened further down.
    dialog.Command2().click();
    EXPECT_FALSE(dialog.isVisible());
    // Selecting sea.bmp in the main window's file list changes the picture that the next opening
    // copies, so Text1 becomes "sea" and compression starts off.
    form.File1().setListIndex(form.File1().findName(QStringLiteral("sea.bmp")));
    openDialog();
    EXPECT_EQ(dialog.Dir1().Path(), out.path());
    EXPECT_EQ(dialog.Text1().text(), QStringLiteral("sea"));
    EXPECT_FALSE(dialog.Check1().isChecked());
}

// A target equal to the source is refused before anything is written. After that, an empty name
// and a name with a colon are each refused with their own message.
TEST_F(CopyFiles, ACopyOntoItselfOrWithABadNameIsRefused)
{
    show({QStringLiteral("beach.jpg")}, QStringLiteral("beach.jpg"));
    const QString source = picturePath(QStringLiteral("beach.jpg"));
    const QByteArray before = test::readFile(source);
    Form3 &dialog = openDialog();
    // Pointing the dialog at the picture's own folder makes the target, beach.jpg, the source file
    // itself.
    dialog.Dir1().setPath(folder.path());
    prompts.expectMessage(QStringLiteral("Can not copy ") + source + QStringLiteral(" onto itself."), vbCritical,
                          applicationTitle());
    dialog.Command1_Click();
    EXPECT_EQ(test::readFile(source), before);

    dialog.Text1().setText(QString());
    prompts.expectMessage(QStringLiteral("Give a name of the file"), vbExclamation, QStringLiteral("Stop"));
    dialog.Command1_Click();
    dialog.Text1().setText(QStringLiteral("a:b"));
    prompts.expectMessage(QStringLiteral("A file name can't contain any of the following characters:\n\\/:*?''<>|"),
                          vbCritical, QStringLiteral("Invalid character"));
    dialog.Command1_Click();
    // Only the source remains in its folder, because none of the three refusals wrote a file.
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("beach.jpg")});
}

// With Check1 on, the target's extension ends in an underscore (holiday.jp_), and the copy runs
// through the compressor.
TEST_F(CopyFiles, ACompressedCopyExpandsToTheSourceAndLeavesNothingBesideIt)
{
    show({QStringLiteral("beach.jpg")}, QStringLiteral("beach.jpg"));
    const QString source = picturePath(QStringLiteral("beach.jpg"));
    Form3 &dialog = openDialog();
    dialog.Dir1().setPath(out.path());
    dialog.Text1().setText(QStringLiteral("holiday"));
    dialog.Check1().setChecked(true);
    const QString target = out.filePath(QStringLiteral("holiday.jp_"));
    prompts.expectMessage(QStringLiteral("File compressed and copied sucessfully to ") + target, vbInformation, Copied);
    dialog.Command1_Click();
    // Command1_Click returns while the compressor still runs. The queued success message is shown
    // later, once the process's end is handled.
    EXPECT_EQ(dialog.CompressExitCode, Form3::StillActive);
    ASSERT_TRUE(compressorEnded(dialog));
    EXPECT_EQ(dialog.CompressExitCode, 0);

    const QByteArray compressed = test::readFile(target);
    // The SZDD header records the extension character that the underscore replaced, here the 'g'
    // of jpg.
    ASSERT_TRUE(szdd::readHeader(compressed));
    EXPECT_EQ(szdd::readHeader(compressed)->replacedCharacter, 'g');
    // Expanding the output must give back the source bytes exactly.
    EXPECT_EQ(szdd::expand(compressed).bytes, test::readFile(source));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("beach.jpg")});
    EXPECT_EQ(privateLeftovers(), QStringList());
    // Command1 is enabled again once the compressor has ended.
    EXPECT_TRUE(dialog.Command1().isEnabled());
}

// The script waits for the go file, so the dialog stays busy. While it waits, both buttons are
// disabled, and both the close box and Escape answer with the can't-close message.
TEST_F(CopyFiles, WhileTheCompressorRunsTheDialogCannotClose)
{
    show({QStringLiteral("beach.jpg")}, QStringLiteral("beach.jpg"));
    const QString go = tools.filePath(QStringLiteral("go"));
    Form3 &dialog = openDialog();
    // The script polls every 20 ms for go and then execs the compressor that the build names in
    // TERVOLO_COMPRESS_PROGRAM, with the same arguments, so the output is still a real compressed
    // file.
    dialog.setCompressProgram(fakeCompressor("while [ ! -e '" + QFile::encodeName(go)
                                             + "' ]; do sleep 0.02; done\nexec '" TERVOLO_COMPRESS_PROGRAM "' \"$@\""));
    dialog.Dir1().setPath(out.path());
    dialog.Check1().setChecked(true);
    dialog.Command1_Click();
    EXPECT_FALSE(dialog.Command1().isEnabled());
    EXPECT_FALSE(dialog.Command2().isEnabled());

    const QString cantClose =
        QStringLiteral("File compressing process is still active. Close the Compessing progess screen and try again.");
    // Each attempt to close queues its own message, and the dialog must still be visible after
    // both.
    prompts.expectMessage(cantClose, vbInformation, QStringLiteral("Can't close"));
    dialog.close(); // the close box
    prompts.expectMessage(cantClose, vbInformation, QStringLiteral("Can't close"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    // The success message is queued before go is written, because it may arrive as soon as the
    // compressor ends.
    prompts.expectMessage(QStringLiteral("File compressed and copied sucessfully to ")
                              + out.filePath(QStringLiteral("beach.jp_")),
                          vbInformation, Copied);
    // Writing go releases the script's loop.
    test::writeFile(go, {});
    ASSERT_TRUE(compressorEnded(dialog));
    EXPECT_EQ(dialog.CompressExitCode, 0);
    EXPECT_TRUE(dialog.Command2().isEnabled());
    // Once the compressor has ended, closing is allowed again.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

// Each way the compressor can fail is reported once with its own message. None of them leaves a
// target, an extra file beside the picture or anything in the private folder.
TEST_F(CopyFiles, ACompressorThatFailsIsReportedAndLeavesNothing)
{
    show({QStringLiteral("beach.jpg")}, QStringLiteral("beach.jpg"));
    const QString missing = tools.filePath(QStringLiteral("nowhere/compress"));
    // Starting the missing program once here gives the exact error text QProcess reports, which
    // the dialog's message is expected to end with.
    QProcess probe;
    probe.start(missing, {});
    probe.waitForStarted();
    struct Case {
        const char *name;
        QString program;
        QString message;
    };
    // In the "wrong output" script, ${2%?}_ takes the second argument, drops its last character
    // and adds an underscore; an argument ending in .jpg gives .jp_. The "killed" script ends
    // itself with SIGKILL, so the process has no exit code.
    const QList<Case> cases{
        {"not there", missing,
         QStringLiteral("The compress program ") + missing + QStringLiteral(" could not be started. ")
             + probe.errorString()},
        {"exit code", fakeCompressor("echo 'disk on fire' >&2\nexit 3"),
         QStringLiteral("The compress program ended with the exit code 3. disk on fire")},
        {"no output", fakeCompressor("exit 0"), QStringLiteral("The compress program wrote no compressed file.")},
        {"wrong output", fakeCompressor("printf 'SZDD garbage' > \"${2%?}_\""),
         QStringLiteral("The compress program wrote a compressed file that does not expand to the picture.")},
        {"killed", fakeCompressor("kill -9 $$"),
         QStringLiteral("The compress program stopped before it had finished.")},
    };
    for (const Case &c : cases) {
        Form3 &dialog = openDialog();
        // For each case the dialog is reopened and its compressor program replaced.
        dialog.setCompressProgram(c.program);
        dialog.Dir1().setPath(out.path());
        dialog.Check1().setChecked(true);
        prompts.expectMessage(c.message, vbCritical, applicationTitle());
        dialog.Command1_Click();
        ASSERT_TRUE(compressorEnded(dialog)) << c.name;
        // No message may be left queued: the failure was reported, and no success message was
        // expected.
        EXPECT_EQ(prompts.pending(), 0u) << c.name;
        EXPECT_EQ(filesIn(out.path()), QStringList()) << c.name;
        EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("beach.jpg")}) << c.name;
        EXPECT_EQ(privateLeftovers(), QStringList()) << c.name;
        EXPECT_TRUE(dialog.Command1().isEnabled()) << c.name;
        dialog.close();
    }
}

// A full disk, a failing device or a folder that has gone is told by its
// cause, naming the user's files and never the program's private copy.
TEST_F(CopyFiles, AWriteThatFailsIsToldByItsCauseAndNamesTheUsersFiles)
{
    show({QStringLiteral("beach.jpg")}, QStringLiteral("beach.jpg"));
    const QString source = picturePath(QStringLiteral("beach.jpg"));
    // step and errnoValue choose the write fault to inject, while folderGone removes out instead,
    // with no injected fault.
    struct Case {
        const char *what;
        bool compressed;
        std::optional<WriteStep> step;
        int errnoValue;
        bool folderGone;
        bool replacing; // a file of the target's name is there and the user says Yes
        QString message;
    };
    const QString plainTarget = out.filePath(QStringLiteral("holiday.jpg"));
    const QString packedTarget = out.filePath(QStringLiteral("holiday.jp_"));
    // Builds the failure message from the source, the target and the cause text for the error; for
    // example, ENOSPC gives "Disk full".
    const auto cannotCopy = [&](const QString &target, const char *cause) {
        return QStringLiteral("Can not copy ") + source + QStringLiteral(" to ") + target + QStringLiteral(". ")
            + QLatin1String(cause);
    };
    // In the compressed full-disk case, the message names no target: it reports the copy made for
    // compressing, which failed first.
    const QList<Case> cases{
        {"plain, full disk", false, WriteStep::Write, ENOSPC, false, false, cannotCopy(plainTarget, "Disk full")},
        {"plain, replacing, broken device", false, WriteStep::Sync, EIO, false, true,
         cannotCopy(plainTarget, "Device I/O error")},
        {"plain, folder gone", false, std::nullopt, 0, true, false, cannotCopy(plainTarget, "Path not found")},
        {"compressed, full disk", true, WriteStep::Write, ENOSPC, false, false,
         QStringLiteral("Can not copy ") + source + QStringLiteral(" for compressing. Disk full")},
        {"compressed, folder gone", true, std::nullopt, 0, true, false, cannotCopy(packedTarget, "Path not found")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.compressed ? packedTarget : plainTarget;
        Form3 &dialog = openDialog();
        dialog.Dir1().setPath(out.path());
        dialog.Text1().setText(QStringLiteral("holiday"));
        dialog.Check1().setChecked(c.compressed);
        // Out is removed after its path was set in the dialog, so the folder goes missing only by
        // the time of the copy.
        if (c.folderGone) {
            ASSERT_TRUE(QDir(out.path()).removeRecursively());
        }
        if (c.replacing) {
            test::writeFile(target, "mine");
            expectReplaceQuestion(target, vbYes);
        }
        prompts.expectMessage(c.message, vbCritical, applicationTitle());
        // The fault lasts across the click and the compressor's end; reset removes it before the
        // checks and the next case.
        std::optional<InjectedWriteFault> fault;
        if (c.step)
            fault.emplace(*c.step, c.errnoValue);
        dialog.Command1_Click();
        ASSERT_TRUE(compressorEnded(dialog));
        fault.reset();
        EXPECT_EQ(prompts.pending(), 0u);
        // In the replacing case the user's file must keep its content "mine"; in the others, out
        // must hold nothing.
        EXPECT_EQ(filesIn(out.path()), c.replacing ? QStringList{QStringLiteral("holiday.jpg")} : QStringList());
        if (c.replacing) {
            EXPECT_EQ(test::readFile(target), QByteArray("mine"));
        }
        EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("beach.jpg")});
        EXPECT_EQ(privateLeftovers(), QStringList());
        dialog.close();
        // Restores out and removes the target, so the next case starts from an existing, empty
        // folder.
        QDir().mkpath(out.path());
        QFile::remove(target);
    }
}

// The source is removed after the dialog has opened, so the check happens at the click.
// CompressExitCode 0 rather than StillActive shows that no compressor is running.
TEST_F(CopyFiles, AGoneSourceIsReportedBeforeAnythingRuns)
{
    show({QStringLiteral("beach.jpg")}, QStringLiteral("beach.jpg"));
    const QString source = picturePath(QStringLiteral("beach.jpg"));
    Form3 &dialog = openDialog();
    dialog.Dir1().setPath(out.path());
    QFile::remove(source);
    dialog.Check1().setChecked(true);
    prompts.expectMessage(source + QStringLiteral(" is not a valid file. Make sure the file exist."), vbOKOnly,
                          applicationTitle());
    dialog.Command1_Click();
    EXPECT_EQ(dialog.CompressExitCode, 0);
    EXPECT_TRUE(dialog.Command1().isEnabled());
    EXPECT_EQ(filesIn(out.path()), QStringList());
}

// Opening the dialog stops a running slide show, and closing the dialog resumes it.
TEST_F(CopyFiles, ARunningSlideShowWaitsWhileTheDialogIsOpen)
{
    Form1 &form = show({QStringLiteral("a.bmp"), QStringLiteral("b.bmp")}, QStringLiteral("a.bmp"));
    form.MTrun_Click();
    ASSERT_TRUE(form.slideShowRunning());
    Form3 &dialog = openDialog();
    EXPECT_FALSE(form.slideShowRunning());
    dialog.close();
    EXPECT_TRUE(form.slideShowRunning());

    // A second MTrun_Click stops the show before the dialog opens, so closing the dialog must not
    // start it.
    form.MTrun_Click();
    openDialog();
    dialog.close();
    EXPECT_FALSE(form.slideShowRunning());
}

} // namespace
} // namespace tervolo
