/*
 * Tests the password dialog (Form18) in each mode it is used for: verifying a container's
 * password, creating a container with a confirmed password, decoding one to its original, and
 * changing its password. Most tests start a command from ContainerCommands, which blocks in the
 * dialog's modal loop. The dialog is therefore driven by whenModal handlers armed beforehand, some
 * filtered by PassMode so that a nested confirmation dialog gets its own handler. Other tests load
 * the dialog directly, set its mode and fields, and show it. Messages are checked through the
 * fixture's scripted prompts, and the remembered password through the shared state's CurPassword.
 */
#include "container/password_dialog.h"

#include "container/container_commands.h"
#include "container/kyv_file_operations.h"
#include "core/help_window.h"
#include "core/shared_state.h"
#include "core/window_geometry.h"
#include "libs/codecs/kyv_codec.h"
#include "libs/settings/safe_file.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include "container/modal_driver.h"
#include "support/fixed_border.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"
#include "support/texts_shown.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>

namespace tervolo {
namespace {

using test::readFile;
using test::whenModal;
using test::writeFile;

class PasswordDialog : public test::ProgramFixture {
protected:
    // The main window showing a file, as its caption names it.
    Form1 &showing(const QString &file)
    {
        // The caption alone marks `file` as the one on show; no picture is loaded for it.
        Form1 &form = startMainWindow();
        form.document().setCaption(file);
        return form;
    }
    // Looked up among the main window's children and dereferenced at once, so the window must have
    // one.
    ContainerCommands &commands(Form1 &form) { return *form.findChild<ContainerCommands *>(); }
    QString out()
    {
        // mkpath succeeds when the folder already exists, so every call returns the same path
        // under the fixture's folder.
        QDir(folder.path()).mkpath(QStringLiteral("out"));
        return folder.filePath(QStringLiteral("out"));
    }
    QString kyvFile(const QString &name, const QByteArray &password)
    {
        writeFile(folder.filePath(name), kyv::create(photo, "bmp", password).container);
        return folder.filePath(name);
    }
    // Fails the test when a dialog of this mode opens, and closes it.
    static void neverShown(int mode)
    {
        // whenModal fires once, so this catches only the first dialog of the mode. In a test that
        // never opens one, the handler is left waiting.
        whenModal<Form18>(
            [](Form18 &dialog) {
                ADD_FAILURE() << "unexpected password dialog in mode " << dialog.PassMode;
                dialog.CmdClose_Click();
            },
            [mode](const Form18 &dialog) { return dialog.PassMode == mode; });
    }
    // The next dialog in this mode gets `typed` and OK.
    static void answer(int mode, const QString &typed)
    {
        // Filtering on the mode lets this handler wait through any dialogs of other modes that
        // open first.
        whenModal<Form18>(
            [typed](Form18 &dialog) {
                dialog.Text1().setText(typed);
                dialog.CmdOk_Click();
            },
            [mode](const Form18 &dialog) { return dialog.PassMode == mode; });
    }

    const QByteArray photo = test::pictureBytes("bmp", {64, 48}, Qt::magenta);
};

TEST_F(PasswordDialog, VerifyingRetriesAWrongPasswordAndCloseGivesUp)
{
    Form1 &form = startMainWindow();
    // Loaded and shown directly, so the test's calls return while the dialog stays open and its
    // buttons are pressed by hand.
    Form18 &dialog = *commands(form).loadPasswordDialog();
    dialog.PassMode = 1;
    dialog.FilePassword = QStringLiteral("tulip");
    dialog.show();
    EXPECT_EQ(dialog.Text1().maxLength(), 15);
    EXPECT_EQ(dialog.Text1().echoMode(), QLineEdit::Password);
    // Frame1's top lies below the dialog's height, so in this mode the destination part is out of
    // view.
    EXPECT_GT(dialog.Frame1().geometry().top(), dialog.height()) << "the destination lies below the design edge";

    // Differs from the stored password only in letter case, and is still refused.
    dialog.Text1().setText(QStringLiteral("Tulip"));
    prompts.expectMessage(QStringLiteral("Password is not correct"), vbExclamation, QStringLiteral("Wrong Passward"));
    dialog.CmdOk_Click();
    EXPECT_TRUE(dialog.isVisible());
    // A refused password leaves nothing remembered.
    EXPECT_EQ(program->shared().CurPassword, QString());
    dialog.Text1().setText(QStringLiteral("tulip"));
    dialog.CmdOk_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));

    // Loaded again for a second use, and the test goes on through the same reference. Close is
    // pressed with the right password typed, to show that Close ignores the text.
    commands(form).loadPasswordDialog();
    dialog.FilePassword = QStringLiteral("rose");
    dialog.show();
    dialog.Text1().setText(QStringLiteral("rose"));
    dialog.CmdClose_Click();
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_FALSE(dialog.isVisible());
    // Cancelling keeps the password remembered by the earlier OK.
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));
}

// Enter and keypad Enter typed into the password press OK in every mode, on
// every desktop (the GNOME run of this test is a test of its own).
TEST_F(PasswordDialog, EnterPressesOkInEveryMode)
{
    const QString missing = folder.filePath(QStringLiteral("gone.bmp"));
    const struct Case {
        int mode;
        double clientHeight; // as its launcher sets it
        bool mask;
        QString message; // what OK answers with "rose"; none: the dialog closes
        int style;
        const char *title;
    } cases[] = {
        {0, 3580, false, missing + QStringLiteral(" is not a valid file. Make sure the file exists."), vbInformation,
         "Error"},
        {1, 1455, true, QStringLiteral("Password is not correct"), vbExclamation, "Wrong Passward"},
        {2, 4000 - 375, true, QStringLiteral("Password is not correct. Type valid password and try again."),
         vbExclamation, "Incorrect Password"},
        {3, 1455, true, QStringLiteral("The password you type doesn't match with previous one.Try agian"),
         vbExclamation, "Incorrect Password"},
        {4, 1455, false, {}, 0, ""},
    };
    // The file the caption names does not exist, which gives mode 0 its message.
    Form1 &form = showing(missing);
    for (const Case &c : cases) {
        // Return, and the keypad's Enter with the keypad modifier that a real keypad key carries.
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (key == Qt::Key_Enter ? " keypad" : ""));
            // Each pass reloads and shows the dialog again, so no mode or key carries state into
            // the next pass.
            Form18 &dialog = *commands(form).loadPasswordDialog();
            dialog.PassMode = c.mode;
            dialog.FilePassword = QStringLiteral("tulip");
            dialog.setClientHeight(c.clientHeight);
            dialog.Check2().setChecked(c.mask);
            dialog.show();
            // Made active so the key events reach the line edit as typed keys would.
            QApplication::setActiveWindow(&dialog);
            QTest::keyClicks(&dialog.Text1(), QStringLiteral("rose"));
            // The message is queued only for modes that answer rose with one. Mode 4 takes any new
            // password and closes.
            if (!c.message.isEmpty())
                prompts.expectMessage(c.message, c.style, QString::fromLatin1(c.title));
            QTest::keyClick(&dialog.Text1(), key, modifiers);
            // Zero pending means the expected message, if any, came exactly once in response to
            // the key.
            EXPECT_EQ(prompts.pending(), 0U);
            EXPECT_EQ(dialog.isVisible(), !c.message.isEmpty());
            if (c.message.isEmpty()) {
                // A new password goes back to the change, which remembers
                // it once the container holds it.
                EXPECT_EQ(dialog.newPassword(), QStringLiteral("rose"));
                EXPECT_EQ(program->shared().CurPassword, QString());
            }
            // Closed even when already hidden, so every pass ends the same way.
            dialog.CmdClose_Click();
        }
    }
}

// The fixed dialog is narrower than the caption of a long container name,
// which the caption bar cuts: the caption then has a line inside as well.
TEST_F(PasswordDialog, ACaptionTooLongForItsBarShowsInsideToo)
{
    struct Case {
        const char *container;
        bool inside;
    };
    const Case cases[] = {
        {"a.kyv", false},
        {"holiday_photos_from_the_summer_to_01.kyv", true},
        {"b.kyv", false},
    };
    Form1 &form = startMainWindow();
    Form18 &dialog = *commands(form).loadPasswordDialog();
    // The design size is taken before any caption is set, so each case compares against the
    // dialog's own layout.
    const QSize design = dialog.size();
    // A short name follows the long one, to see the dialog go back to its design size.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.container);
        const QString caption = QStringLiteral("Password (") + QLatin1String(c.container) + QLatin1Char(')');
        dialog.setContainerCaption(folder.filePath(QLatin1String(c.container)));
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), caption);
        EXPECT_EQ(dialog.captionLine().isVisible(), c.inside);
        EXPECT_EQ(dialog.width(), design.width());
        if (!c.inside) {
            EXPECT_EQ(dialog.size(), design);
            continue;
        }
        // The line may wrap the name, so its line breaks are removed before comparing.
        EXPECT_EQ(dialog.captionLine().text().remove(QLatin1Char('\n')), QLatin1String(c.container))
            << "the whole name is read there";
        const QRect line = dialog.captionLine().geometry();
        const QRect frame(dialog.Frame2().mapTo(&dialog, QPoint(0, 0)), dialog.Frame2().size());
        const QRect buttons(dialog.CmdClose().mapTo(&dialog, QPoint(0, 0)), dialog.CmdClose().size());
        EXPECT_LE(line.bottom(), frame.top());
        EXPECT_TRUE(dialog.rect().contains(buttons)) << "the controls move down with the dialog";
        // The dialog grows by exactly as much as Frame2 moved below its design top, which
        // twipsRect(120, 120, 0, 0) gives.
        EXPECT_EQ(dialog.height() - design.height(), frame.top() - twipsRect(120, 120, 0, 0).top());
    }
    dialog.CmdClose_Click();
}

TEST_F(PasswordDialog, CreatingConfirmsTheMaskedPasswordInASecondCopy)
{
    writeFile(folder.filePath(QStringLiteral("photo.bmp")), photo);
    Form1 &form = showing(folder.filePath(QStringLiteral("photo.bmp")));
    const QString made = out() + QStringLiteral("/photo.kyv");
    // Armed before MMKyve_Click, which blocks in this dialog's modal loop until it closes.
    whenModal<Form18>([&](Form18 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Make KYV file"));
        test::expectFixedBorder(dialog, false);
        EXPECT_GE(dialog.height(), dialog.Frame1().geometry().bottom()) << "enlarged to show the destination";
        dialog.Dir1().setPath(out());
        dialog.Text1().setText(QStringLiteral("tulip"));

        // The confirming dialog (mode 3) opens inside CmdOk_Click and blocks it, so its handler
        // must be armed before the click below.
        whenModal<Form18>(
            [&](Form18 &second) {
                EXPECT_EQ(second.Frame2().title(), QStringLiteral("Re-Enter Your Password"));
                // The second copy sits 7 pixels right of and below the first dialog.
                EXPECT_EQ(second.pos(), dialog.pos() + QPoint(7, 7));
                // A deliberate mismatch. After the message the second copy stays open, and Close
                // then abandons the confirmation.
                second.Text1().setText(QStringLiteral("tulpi"));
                prompts.expectMessage(QStringLiteral("The password you type doesn't match with previous one.Try agian"),
                                      vbExclamation, QStringLiteral("Incorrect Password"));
                second.CmdOk_Click();
                EXPECT_TRUE(second.isVisible());
                second.CmdClose_Click();
            },
            [](const Form18 &d) { return d.PassMode == 3; });
        dialog.CmdOk_Click();
        // Abandoning the confirmation keeps the first dialog open and writes no file.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFile::exists(made));

        // This time the confirmation uses the same password, so OK goes on to write the container.
        answer(3, QStringLiteral("tulip"));
        prompts.expectMessage(QStringLiteral("KYV file '") + made + QStringLiteral("' is created"), vbInformation,
                              QStringLiteral("KYV file created"));
        dialog.CmdOk_Click();
    });
    commands(form).MMKyve_Click();
    // The file must equal, byte for byte, a freshly made container of the same picture and
    // password.
    EXPECT_EQ(readFile(made), kyv::create(photo, "bmp", "tulip").container);
    // Creating a container does not remember its password.
    EXPECT_EQ(program->shared().CurPassword, QString());
}

// The drive box of the taller dialog is narrow: a short mount point shows
// whole, a long one its end with the whole as the tooltip, and every other
// text shows whole.
TEST_F(PasswordDialog, TheTallerDialogShowsEveryTextAndTheDrivesEnd)
{
    writeFile(folder.filePath(QStringLiteral("photo.bmp")), photo);
    Form1 &form = showing(folder.filePath(QStringLiteral("photo.bmp")));
    const QString holiday = QStringLiteral("/media/someone/HOLIDAY PICTURES");
    const QList<Volume> volumes{{QStringLiteral("/"), QStringLiteral("/dev/sda1"), {}, false},
                                {QStringLiteral("/tmp"), QStringLiteral("tmpfs"), {}, false},
                                {holiday, QStringLiteral("/dev/sdb1"), {}, true}};
    bool shown = false;
    // Runs while the creating dialog is modal; `shown` proves the handler ran at all.
    whenModal<Form18>([&](Form18 &dialog) {
        shown = true;
        DriveListBox &drive = dialog.Drive1();
        // Three volumes made up for the test; the last has a mount point too long for the drive
        // box.
        drive.setVolumes(volumes);
        for (const QString &mount : {QStringLiteral("/"), QStringLiteral("/tmp")}) {
            drive.setDrive(mount);
            EXPECT_EQ(drive.face().text, mount);
            EXPECT_EQ(drive.toolTip(), QString());
            EXPECT_EQ(test::textsCutShort(dialog), QStringList()) << mount.toStdString();
        }
        drive.setDrive(holiday);
        EXPECT_NE(drive.face().text, holiday);
        const QString shown = drive.face().text;
        // The long mount point shows as an ellipsis, U+2026, followed by the end of the path.
        EXPECT_TRUE(shown.startsWith(QChar(0x2026)) && holiday.endsWith(shown.mid(1))) << shown.toStdString();
        EXPECT_EQ(drive.toolTip(), holiday);
        EXPECT_EQ(test::textsCutShort(dialog), QStringList());
        dialog.CmdClose_Click();
    });
    commands(form).MMKyve_Click();
    EXPECT_TRUE(shown);
}

// The folder list is narrow: a long folder name is cut at its edge and told
// whole in its entry's tooltip, in the dialog that creates a KYV file and in
// the one that decodes it.
TEST_F(PasswordDialog, TheFolderListTellsLongNamesWholeInTheirTooltips)
{
    const QString longName = QStringLiteral("Some very long folder name of the summer holiday pictures");
    // Created under out(), so that setting the list to that path shows it as an entry.
    ASSERT_TRUE(QDir(out()).mkpath(longName));
    writeFile(folder.filePath(QStringLiteral("photo.bmp")), photo);
    const QString container = kyvFile(QStringLiteral("photo.kyv"), "tulip");
    const struct {
        const char *what;
        QString shown;
        std::function<void(ContainerCommands &)> open;
    } cases[] = {
        {"create", folder.filePath(QStringLiteral("photo.bmp")), [](ContainerCommands &c) { c.MMKyve_Click(); }},
        {"decode", container, [](ContainerCommands &c) { c.MKyvOriginal_Click(); }},
    };
    // The same check runs in the creating dialog and in the decoding dialog, each from a fresh
    // program.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &form = showing(c.shown);
        bool shown = false;
        whenModal<Form18>([&](Form18 &dialog) {
            shown = true;
            FolderListBox &list = dialog.Dir1();
            list.setPath(out());
            // Matched on its end, so exactly one entry of the list must end in the long name.
            const QList<QListWidgetItem *> found = list.findItems(longName, Qt::MatchEndsWith);
            ASSERT_EQ(found.size(), 1);
            // The entry's rectangle reaching past the viewport is what shows that the name is cut.
            EXPECT_GT(list.visualItemRect(found.first()).right(), list.viewport()->width()) << "the name is cut";
            EXPECT_EQ(found.first()->toolTip(), longName);
            EXPECT_EQ(test::textsCutShort(dialog), QStringList());
            dialog.CmdClose_Click();
        });
        c.open(commands(form));
        EXPECT_TRUE(shown);
        program.reset();
    }
}

TEST_F(PasswordDialog, UnmaskedOrRefusedPasswordsAreNotConfirmed)
{
    writeFile(folder.filePath(QStringLiteral("photo.bmp")), photo);
    Form1 &form = showing(folder.filePath(QStringLiteral("photo.bmp")));
    const QString made = out() + QStringLiteral("/photo.kyv");
    // Neither the rejected password nor the unmasked one may bring up the confirmation dialog.
    neverShown(3);
    whenModal<Form18>([&](Form18 &dialog) {
        dialog.Dir1().setPath(out());
        // The fifth character, 'ü', is the one the message names, counting from 1.
        dialog.Text1().setText(QStringLiteral("abcdü"));
        prompts.expectMessage(QStringLiteral("The character 'ü' at position 5 can not be kept in a KYV file "
                                             "password. Use another character."),
                              vbExclamation, QStringLiteral("Invalid character"));
        dialog.CmdOk_Click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFile::exists(made));

        // Unticking the mask shows the text plainly, and an unmasked password is taken without a
        // second copy.
        dialog.Check2().setChecked(false);
        EXPECT_EQ(dialog.Text1().echoMode(), QLineEdit::Normal);
        dialog.Text1().setText(QStringLiteral("plain"));
        prompts.expectMessage(QStringLiteral("KYV file '") + made + QStringLiteral("' is created"), vbInformation,
                              QStringLiteral("KYV file created"));
        dialog.CmdOk_Click();
    });
    commands(form).MMKyve_Click();
    EXPECT_EQ(readFile(made), kyv::create(photo, "bmp", "plain").container);
}

// Decoding asks for the password even when it was accepted before.
TEST_F(PasswordDialog, DecodingAlwaysAsksAndStaysOpenForAnotherFolder)
{
    Form1 &form = showing(kyvFile(QStringLiteral("photo.kyv"), "tulip"));
    // A password is already remembered; the dialog asks anyway.
    program->shared().CurPassword = QStringLiteral("tulip");
    // An older file of the same name waits in out(), so saving there asks whether to overwrite.
    writeFile(out() + QStringLiteral("/photo.bmp"), "older");
    whenModal<Form18>([&](Form18 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create original file"));
        EXPECT_GE(dialog.height(), dialog.Frame1().geometry().bottom());
        dialog.Text1().setText(QStringLiteral("rose"));
        prompts.expectMessage(QStringLiteral("Password is not correct. Type valid password and try again."),
                              vbExclamation, QStringLiteral("Incorrect Password"));
        dialog.CmdOk_Click();

        // The wrong password kept the dialog open, so it is used again with another folder.
        dialog.Dir1().setPath(out());
        dialog.Text1().setText(QStringLiteral("tulip"));
        // Answered No: nothing is written, and the dialog stays open for another folder.
        prompts.expectMessage(QStringLiteral("Do you want to overwrite '") + out() + QStringLiteral("/photo.bmp' ?"),
                              vbYesNo, QStringLiteral("File exists"), vbNo);
        dialog.CmdOk_Click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(readFile(out() + QStringLiteral("/photo.bmp")), "older");

        // A folder with no photo.bmp in it, so decoding writes there without a question.
        dialog.Dir1().setPath(folder.path());
        prompts.expectMessage(QStringLiteral("Conversion is successfully completed"), vbInformation,
                              QStringLiteral("Conversion completed"));
        dialog.CmdOk_Click();
    });
    commands(form).MKyvOriginal_Click();
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("photo.bmp"))), photo);
}

TEST_F(PasswordDialog, ADamagedContainerIsToldBeforeAnyDialog)
{
    const QString damaged = folder.filePath(QStringLiteral("damaged.kyv"));
    // The container bytes come from the test data's broken set.
    writeFile(damaged, readFile(test::dataPath(QStringLiteral("broken/kyv-password-below-zero.kyv"))));
    Form1 &form = showing(damaged);
    // Armed for both modes a decode or a change could open; neither may appear.
    neverShown(2);
    neverShown(1);
    prompts.expectMessage(QStringLiteral("This file is not a Tervolo (.kyv) file. Unable to convert."), vbInformation,
                          QStringLiteral("Error"));
    commands(form).MKyvOriginal_Click();
    prompts.expectMessage(
        QStringLiteral("This file is not a Tervolo (.kyv) file. You can change password only on KYV file."),
        vbInformation, QStringLiteral("Unable to convert"));
    commands(form).MPassChanger_Click();
    prompts.expectMessage(QStringLiteral("File not found"), vbCritical, QStringLiteral("Error"));
    // Once the caption names a file that is not there, decoding tells File not found instead.
    form.document().setCaption(folder.filePath(QStringLiteral("gone.kyv")));
    commands(form).MKyvOriginal_Click();
}

TEST_F(PasswordDialog, ChangingThePasswordAsksTheNewOneTwiceOrLeavesAll)
{
    const QString file = kyvFile(QStringLiteral("photo.kyv"), "tulip");
    Form1 &form = showing(file);
    // With no filter, this answers the first dialog, which verifies the current password.
    whenModal<Form18>([](Form18 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password (photo.kyv)"));
        EXPECT_EQ(dialog.Frame2().title(), QStringLiteral("Enter Your Password"));
        dialog.Text1().setText(QStringLiteral("tulip"));
        dialog.CmdOk_Click();
    });
    // The new password is typed and then Close is pressed, so nothing is changed.
    whenModal<Form18>(
        [](Form18 &dialog) {
            EXPECT_EQ(dialog.Frame2().title(), QStringLiteral("Enter your new password"));
            dialog.Text1().setText(QStringLiteral("rose"));
            dialog.CmdClose_Click();
        },
        [](const Form18 &dialog) { return dialog.PassMode == 4; });
    commands(form).MPassChanger_Click();
    // The file is unchanged, while the verified password tulip is now remembered.
    EXPECT_EQ(readFile(file), kyv::create(photo, "bmp", "tulip").container);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));

    // The remembered password spares the verification this time, so the first dialog is mode 4.
    neverShown(1);
    whenModal<Form18>(
        [](Form18 &dialog) {
            dialog.Text1().setText(QStringLiteral("rose"));
            // The re-entry dialog opens inside CmdOk_Click, so it is armed before that click.
            whenModal<Form18>(
                [](Form18 &second) {
                    EXPECT_EQ(second.Frame2().title(), QStringLiteral("Re-Enter Your New Password"));
                    second.Text1().setText(QStringLiteral("rose"));
                    second.CmdOk_Click();
                },
                [](const Form18 &d) { return d.PassMode == 3; });
            dialog.CmdOk_Click();
        },
        [](const Form18 &dialog) { return dialog.PassMode == 4; });
    prompts.expectMessage(QStringLiteral("Password changed successfully"), vbInformation,
                          QStringLiteral("Password changed"));
    commands(form).MPassChanger_Click();
    EXPECT_EQ(readFile(file), kyv::create(photo, "bmp", "rose").container);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("rose"));
}

// A change that cannot be written is told, and the container opens with the
// password it still has, without a question.
TEST_F(PasswordDialog, AChangeThatIsNotWrittenKeepsTheOldPasswordRemembered)
{
    const QString file = kyvFile(QStringLiteral("photo.kyv"), "tulip");
    const QByteArray bytes = readFile(file);
    Form1 &form = showing(file);
    // The verification happens once, before the change dialog.
    answer(1, QStringLiteral("tulip"));
    whenModal<Form18>(
        [](Form18 &dialog) {
            // Unmasked, so the new password needs no second copy and goes straight to writing.
            dialog.Check2().setChecked(false);
            dialog.Text1().setText(QStringLiteral("rose"));
            dialog.CmdOk_Click();
        },
        [](const Form18 &dialog) { return dialog.PassMode == 4; });
    prompts.expectMessage(QStringLiteral("Disk full"), vbCritical, QStringLiteral("Error"));
    {
        // Makes the write step fail with ENOSPC, as a full disk would, only while this object
        // lives. The object ends before the checks below read the file.
        const InjectedWriteFault fault(WriteStep::Write, ENOSPC);
        commands(form).MPassChanger_Click();
    }
    EXPECT_EQ(prompts.pending(), 0U);
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(program->shared().CurPassword, QStringLiteral("tulip"));
    // Decoding for viewing must use the remembered tulip without asking.
    neverShown(1);
    EXPECT_EQ(commands(form).operations().decodeForViewing(file), photo);
}

// Keys typed into the password stay there; only F1 reaches the main window.
TEST_F(PasswordDialog, KeysInThePasswordStepNoPicture)
{
    // Three files, so that a step in either direction would change the current file.
    const QString dir = folderOf({QStringLiteral("1.bmp"), QStringLiteral("2.bmp"), QStringLiteral("3.bmp")});
    Form1 &form = startMainWindow();
    form.document().setCurrentFolder(dir);
    form.File1().setPath(dir);
    form.File1().setListIndex(0);
    ASSERT_EQ(form.CurrentFile(), dir + QStringLiteral("1.bmp"));

    Form18 &dialog = *commands(form).loadPasswordDialog();
    dialog.PassMode = 1;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // In the main window's list, Space and Backspace step pictures, as the last test shows. Here
    // only the edit sees them: two spaces less one Backspace leave one space.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Pause})
        QTest::keyClick(&dialog.Text1(), key);
    EXPECT_EQ(dialog.Text1().text(), QStringLiteral(" "));
    EXPECT_EQ(form.CurrentFile(), dir + QStringLiteral("1.bmp"));
    EXPECT_EQ(form.File1().ListIndex(), 0);
    // Pause leaves no slide show running.
    EXPECT_FALSE(form.slideShowRunning());

    // F1 is the one key passed on: it brings up the shared help window.
    QTest::keyClick(&dialog.Text1(), Qt::Key_F1);
    EXPECT_TRUE(sharedHelpWindow().isVisible());
    dialog.CmdClose_Click();
}

// Answers every password dialog of mode 1 with the password that its
// container's name gives ("b.kyv" takes "b"), by the key or the button a user
// would use, and counts them.
class PasswordAnswers : public QObject {
public:
    explicit PasswordAnswers(bool byEnterKey) : m_byEnterKey(byEnterKey)
    {
        // Polls every 5 ms from the event loop, which keeps running inside each modal dialog.
        connect(&m_timer, &QTimer::timeout, this, &PasswordAnswers::answer);
        m_timer.start(5);
    }
    int asked = 0;

private:
    void answer()
    {
        auto *dialog = qobject_cast<Form18 *>(QApplication::activeModalWidget());
        // m_answered keeps the timer from answering the same dialog again while the key or click
        // below is still running. A message box or load started by that click runs its own event
        // loop, in which this timer keeps firing.
        if (!dialog || !dialog->isVisible() || dialog->PassMode != 1 || dialog == m_answered)
            return;
        m_answered = dialog;
        ++asked;
        const QString title = dialog->windowTitle();
        const qsizetype open = title.indexOf(QLatin1Char('('));
        // The password is the container name before its first dot. For "Password (b.kyv)", '(' is
        // at 9 and '.' at 11, so mid(10, 1) gives "b".
        dialog->Text1().setText(title.mid(open + 1, title.indexOf(QLatin1Char('.'), open) - open - 1));
        if (m_byEnterKey)
            QTest::keyClick(&dialog->Text1(), Qt::Key_Return);
        else
            QTest::mouseClick(&dialog->CmdOk(), Qt::LeftButton);
        // A dialog still open after the answer had a wrong password; Close ends it so the test
        // does not wait.
        if (dialog->isVisible())
            dialog->CmdClose_Click();
        // Cleared so that the next mode 1 dialog is answered.
        m_answered = nullptr;
    }

    bool m_byEnterKey;
    QTimer m_timer;
    // A QPointer turns null when the dialog it points to is destroyed.
    QPointer<Form18> m_answered;
};

// A message box that is a real window, as the user's is: the main window
// loses the focus while it is up.
class ModalPrompts : public test::ScriptedPrompts {
public:
    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override
    {
        // A real modal dialog, accepted after 20 ms, takes the focus from the main window as a
        // user's message box would. The scripted check and its answer come after it closes.
        QDialog box(parent);
        // Bound to the box, so the accept is dropped if the box goes first.
        QTimer::singleShot(20, &box, &QDialog::accept);
        box.exec();
        return ScriptedPrompts::messageBox(parent, text, style, title);
    }
};

// A key steps one picture, also when the picture it steps to asks for its
// password or tells that it is damaged: the key that started the load is not
// taken again once the dialog has gone.
TEST_F(PasswordDialog, OneKeyStepsOnePictureAlsoWhenTheLoadAsksOrTells)
{
    struct Case {
        const char *name;
        Qt::Key key;
        int from;
        bool byEnterKey;
        int to;
        int asked; // password dialogs; a step onto the damaged container tells instead
    };
    // from and to are indexes in `names`: Space steps forward one and Backspace back one. Entry 2,
    // bb.kyv, is the damaged one.
    const Case cases[] = {
        {"Space, OK clicked", Qt::Key_Space, 0, false, 1, 1},
        {"Space, Enter", Qt::Key_Space, 0, true, 1, 1},
        {"Backspace, OK clicked", Qt::Key_Backspace, 4, false, 3, 1},
        {"Backspace, Enter", Qt::Key_Backspace, 4, true, 3, 1},
        {"Space onto a damaged container", Qt::Key_Space, 1, false, 2, 0},
        {"Backspace onto a damaged container", Qt::Key_Backspace, 3, false, 2, 0},
    };
    const QStringList names{QStringLiteral("a.kyv"), QStringLiteral("b.kyv"), QStringLiteral("bb.kyv"),
                            QStringLiteral("c.kyv"), QStringLiteral("d.kyv")};
    // Each container's password is the first letter of its name, which PasswordAnswers reads back
    // from the dialog's title.
    for (const QString &name : names)
        kyvFile(name, name.left(1).toLatin1());
    // bb.kyv is overwritten with bytes that are no container.
    writeFile(folder.filePath(QStringLiteral("bb.kyv")), "damaged");
    const QString dir = folder.path() + QLatin1Char('/');
    Form1 &form = startMainWindow();
    form.document().setCurrentFolder(dir);
    form.document().setKyvMode(true);
    form.File1().setPattern(QStringLiteral("*.kyv"));
    form.File1().setPath(dir);
    for (const Case &c : cases) {
        // Remembering the starting file's password lets it open silently, while the next file,
        // with another first letter, asks.
        program->shared().CurPassword = names.at(c.from).left(1);
        form.File1().setListIndex(c.from);
        ASSERT_EQ(form.CurrentFile(), dir + names.at(c.from)) << c.name;
        // Navigation state, the active window and the focus are set as a user's click would leave
        // them, so the key reaches the list.
        form.UpdateNavigationCommands();
        QApplication::setActiveWindow(&form);
        form.File1().setFocus();
        {
            // The braces end the PasswordAnswers timer before the checks below and before the next
            // case.
            ModalPrompts told;
            if (c.asked == 0)
                told.expectMessage(QStringLiteral("This file is not a Tervolo (.kyv) file. Unable to convert."),
                                   vbInformation, QStringLiteral("Error"));
            PasswordAnswers answers(c.byEnterKey);
            QTest::keyClick(&form.File1(), c.key);
            // Waits long enough for the 5 ms polls and the 20 ms message box to run.
            QTest::qWait(50);
            EXPECT_EQ(answers.asked, c.asked) << c.name;
        }
        // Exactly one step from `from` to `to`: a key replayed after the dialog would step one
        // further.
        EXPECT_EQ(form.File1().ListIndex(), c.to) << c.name;
        EXPECT_EQ(form.CurrentFile(), dir + names.at(c.to)) << c.name;
    }
}

} // namespace
} // namespace tervolo
