/*
 * Tests KyvFileOperations against real files in a temporary directory: making a container from a
 * picture, decoding it back to a file or to bytes for viewing, and changing its password. Each
 * test uses one fixture that wires a SharedState, a scripted password dialog and the operations
 * object together. Before each call that shows a message box, the test queues that box through
 * ScriptedPrompts. Password acceptance passes through SharedState::CurPassword, which the dialog
 * stub sets and the tests inspect. Write faults are injected with InjectedWriteFault for as long
 * as that object lives, and failing cases check that every file on disk is left byte for byte as
 * it was.
 */
#include "container/kyv_file_operations.h"

#include "core/shared_state.h"
#include "libs/codecs/kyv_codec.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/safe_file.h"

#include "support/pictures.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace tervolo {
namespace {

using test::readFile;
using test::writeFile;

// The password dialog as a user answers it: types `typed` (nothing when
// giving up) for the password and `newPassword` for a new one.
class AnsweringQuestions : public PasswordQuestions {
public:
    // Holds a reference, so the stub writes into the same SharedState that the operations object
    // reads.
    explicit AnsweringQuestions(SharedState &shared) : m_shared(shared) {}

    // Records only the file name, which is what the tests compare. It returns nothing, so the
    // caller can only learn that the password was accepted by reading CurPassword afterwards. A
    // nullopt `typed` never equals a stored QString, even an empty one, so giving up never
    // accepts.
    void askPassword(const QString &container, const QString &stored) override
    {
        asked << QFileInfo(container).fileName();
        if (typed == stored)
            m_shared.CurPassword = stored;
    }
    // Counts every call and hands back `newPassword` unchanged; nullopt stands for the user giving
    // up on the new password.
    std::optional<QString> askNewPassword(const QString &) override
    {
        ++askedNew;
        return newPassword;
    }

    // Unset by default, so a test that sets nothing behaves like a user who cancels.
    std::optional<QString> typed;
    std::optional<QString> newPassword;
    // Never cleared within a test, so checks on it cover every call made so far.
    QStringList asked;
    int askedNew = 0;

private:
    SharedState &m_shared;
};

// Expected texts shared by several tests below; they must match the operations' messages exactly.
const QString ErrorTitle = QStringLiteral("Error");
const QString NotAContainerToDecode = QStringLiteral("This file is not a Tervolo (.kyv) file. Unable to convert.");

class KyvFiles : public testing::Test {
protected:
    // Only joins the name onto the temporary directory and creates nothing.
    QString path(const QString &name) const { return dir.filePath(name); }
    QString folder(const QString &name) const
    {
        // mkpath also succeeds when the folder already exists, so loops can call folder() on every
        // pass.
        QDir(dir.path()).mkpath(name);
        return path(name);
    }
    // A container made the way the program makes one.
    QString container(const QString &name, const QByteArray &picture, const QByteArray &password)
    {
        // Builds the bytes with kyv::create directly, so no prompt is shown and nothing is
        // deleted. The password goes in as raw bytes.
        writeFile(path(name), kyv::create(picture, "jpg", password).container);
        return path(name);
    }
    // Hidden files are listed too, so a leftover temporary file left by a failed write shows up
    // and fails the comparison; folders such as "out" are left out.
    QStringList filesIn(const QString &folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // A fresh directory per test, removed when the fixture is destroyed.
    QTemporaryDir dir;
    SharedState shared;
    AnsweringQuestions questions{shared};
    // Declared after `shared` and `questions` because it takes references to both, and members are
    // built in declaration order.
    KyvFileOperations operations{shared, questions};
    test::ScriptedPrompts prompts;
    // A generated 300 by 200 JPEG used as the picture in most tests.
    const QByteArray photo = test::pictureBytes("jpg", {300, 200}, Qt::darkGreen);
};

TEST_F(KyvFiles, APhotoGoesInAndComesBackByteForByte)
{
    writeFile(path(QStringLiteral("photo.jpg")), photo);
    const QString made = folder(QStringLiteral("made")) + QStringLiteral("/photo.kyv");
    prompts.expectMessage(QStringLiteral("KYV file '") + made + QStringLiteral("' is created"), vbInformation,
                          QStringLiteral("KYV file created"));
    // The last argument is false here and the source file survives (checked next); the deletion
    // test passes true to remove it.
    ASSERT_TRUE(operations.CreateKyvFile(path(QStringLiteral("photo.jpg")), path(QStringLiteral("made")),
                                         QStringLiteral("Pässw0rd"), false));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("photo.jpg"))));
    // Creating never goes through the dialog, so nothing is remembered yet.
    EXPECT_EQ(shared.CurPassword, QString()) << "creating accepts no password";

    questions.typed = QStringLiteral("Pässw0rd");
    prompts.expectMessage(QStringLiteral("Conversion is successfully completed"), vbInformation,
                          QStringLiteral("Conversion completed"));
    // The result is the path of the written picture; the extension stored in the container gives
    // it back its .jpg name.
    const QString back = operations.DecodeKyvFile(made, false, folder(QStringLiteral("back")));
    EXPECT_EQ(back, path(QStringLiteral("back/photo.jpg")));
    EXPECT_EQ(readFile(back), photo);
    // Exactly one question is asked, and it names the container rather than the full path.
    EXPECT_EQ(questions.asked, QStringList{QStringLiteral("photo.kyv")});
    EXPECT_EQ(shared.CurPassword, QStringLiteral("Pässw0rd"));
}

TEST_F(KyvFiles, TheGoldenContainerOpensWithItsWindows1252Password)
{
    // A container kept in the test data whose password contains a non-ASCII character, so opening
    // it checks that the password bytes are compared in the same encoding the stored file uses.
    const QString golden = test::dataPath(QStringLiteral("kyv/golden.kyv"));
    questions.typed = QStringLiteral("Pässword");
    EXPECT_EQ(operations.decodeForViewing(golden), readFile(test::dataPath(QStringLiteral("kyv/golden.bmp"))));
}

// The password is asked only when the stored one is not the one last accepted.
TEST_F(KyvFiles, ViewingAsksOnlyForAPasswordNotAcceptedYet)
{
    // A container with an empty password, which should open without a question.
    const QString open = container(QStringLiteral("open.kyv"), photo, "");
    const QString first = container(QStringLiteral("first.kyv"), photo, "tulip");
    const QString second = container(QStringLiteral("second.kyv"), photo, "tulip");
    const QString other = container(QStringLiteral("other.kyv"), photo, "rose");
    questions.typed = QStringLiteral("tulip");

    EXPECT_EQ(operations.decodeForViewing(open), photo);
    EXPECT_TRUE(questions.asked.isEmpty()) << "an empty password opens silently";
    EXPECT_EQ(operations.decodeForViewing(first), photo);
    // `second` stores the same password that `first` made CurPassword, so it opens without a new
    // question.
    EXPECT_EQ(operations.decodeForViewing(second), photo);
    EXPECT_EQ(questions.asked, QStringList{QStringLiteral("first.kyv")}) << "the same password is not asked again";

    // Snapshot taken to show that a refused viewing writes no file.
    const QStringList before = filesIn(dir.path());
    try {
        // The stored password is "rose" while the stub answers "tulip", so CurPassword is not
        // updated and the call must throw.
        operations.decodeForViewing(other);
        ADD_FAILURE() << "a password not given must raise 9990";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), ErrRequirePassword);
        EXPECT_EQ(error.description(), QStringLiteral("Require password"));
    }
    EXPECT_EQ(questions.asked.last(), QStringLiteral("other.kyv"));
    EXPECT_EQ(filesIn(dir.path()), before);
    // A refused password does not displace the one accepted earlier.
    EXPECT_EQ(shared.CurPassword, QStringLiteral("tulip"));
}

// Every fault of the header is told before any password is asked, in the
// operation's own words, and the file stays as it was.
TEST_F(KyvFiles, ADamagedHeaderIsToldWithoutAskingForAPassword)
{
    // Each fixture is damaged in a different way; all must be rejected by the header check alone.
    const QString cases[] = {
        QStringLiteral("broken/kyv-header-past-end.kyv"),
        QStringLiteral("broken/kyv-password-below-zero.kyv"),
        QStringLiteral("broken/text-named.jpg"),
        QStringLiteral("broken/empty.bmp"),
    };
    for (const QString &fixture : cases) {
        SCOPED_TRACE(fixture.toStdString());
        const QString damaged = path(QStringLiteral("damaged.kyv"));
        // Removed first so each pass starts from its own fixture's bytes.
        QFile::remove(damaged);
        const QByteArray bytes = readFile(test::dataPath(fixture));
        writeFile(damaged, bytes);

        prompts.expectMessage(NotAContainerToDecode, vbInformation, ErrorTitle);
        EXPECT_EQ(operations.decodeForViewing(damaged), std::nullopt);
        prompts.expectMessage(NotAContainerToDecode, vbInformation, ErrorTitle);
        // On this failure DecodeKyvFile hands back the input path unchanged.
        EXPECT_EQ(operations.DecodeKyvFile(damaged, true, folder(QStringLiteral("out"))), damaged);
        prompts.expectMessage(
            QStringLiteral("This file is not a Tervolo (.kyv) file. You can change password only on KYV file."),
            vbInformation, QStringLiteral("Unable to convert"));
        operations.ChangeKyvPassword(damaged);

        // Because `asked` accumulates, this holds across every fixture tried so far.
        EXPECT_TRUE(questions.asked.isEmpty());
        EXPECT_EQ(questions.askedNew, 0);
        EXPECT_EQ(readFile(damaged), bytes);
        EXPECT_TRUE(filesIn(path(QStringLiteral("out"))).isEmpty());
    }
}

TEST_F(KyvFiles, DecliningToOverwriteLeavesBothFiles)
{
    // An empty password keeps the dialog out of this test.
    const QString kyvFile = container(QStringLiteral("photo.kyv"), photo, "");
    const QString existing = path(QStringLiteral("photo.jpg"));
    writeFile(existing, "an older photo");
    // The fourth argument is the scripted answer, here a refusal.
    prompts.expectMessage(QStringLiteral("Do you want to overwrite '") + existing + QStringLiteral("' ?"), vbYesNo,
                          QStringLiteral("File exists"), vbNo);
    // "NotOverwrite" is the sentinel DecodeKyvFile returns when the user declines.
    EXPECT_EQ(operations.DecodeKyvFile(kyvFile, true, dir.path()), QStringLiteral("NotOverwrite"));
    EXPECT_EQ(readFile(existing), "an older photo");
    // Relies on kyv::create producing the same bytes for the same input.
    EXPECT_EQ(readFile(kyvFile), kyv::create(photo, "jpg", "").container);

    prompts.expectMessage(QStringLiteral("Do you want to overwrite '") + kyvFile + QStringLiteral("' ?"), vbYesNo,
                          QStringLiteral("File exists"), vbNo);
    // The target photo.kyv already exists, so the overwrite question comes before anything is read
    // or written.
    EXPECT_FALSE(operations.CreateKyvFile(existing, dir.path(), QString(), true));
    EXPECT_EQ(readFile(existing), "an older photo");
    EXPECT_EQ(readFile(kyvFile), kyv::create(photo, "jpg", "").container);
}

TEST_F(KyvFiles, ANewPasswordRewritesOnlyTheHeader)
{
    const QString kyvFile = container(QStringLiteral("photo.kyv"), photo, "a long password");
    const qint64 before = QFileInfo(kyvFile).size();
    questions.typed = QStringLiteral("a long password");
    questions.newPassword = QStringLiteral("short");
    prompts.expectMessage(QStringLiteral("Password changed successfully"), vbInformation,
                          QStringLiteral("Password changed"));
    operations.ChangeKyvPassword(kyvFile);
    // "a long password" has 15 characters and "short" has 5. The file shrinking by exactly 10
    // bytes shows that only the stored password changed length and the picture data was kept.
    EXPECT_EQ(QFileInfo(kyvFile).size(), before - 10);
    EXPECT_EQ(shared.CurPassword, QStringLiteral("short"));
    // CurPassword now equals the new stored password, so viewing asks nothing more.
    EXPECT_EQ(operations.decodeForViewing(kyvFile), photo);
    EXPECT_EQ(questions.asked.size(), 1);
}

TEST_F(KyvFiles, GivingUpOnEitherPasswordLeavesTheContainer)
{
    const QString kyvFile = container(QStringLiteral("photo.kyv"), photo, "tulip");
    const QByteArray bytes = readFile(kyvFile);
    // `typed` is unset, so the old password is never accepted and the new one is never asked for.
    operations.ChangeKyvPassword(kyvFile);
    EXPECT_EQ(questions.askedNew, 0) << "no new password without the old one";

    questions.typed = QStringLiteral("tulip");
    // With the old password accepted but `newPassword` still unset, the user gives up at the
    // second question. The file is untouched, yet CurPassword keeps the accepted old password.
    operations.ChangeKyvPassword(kyvFile);
    EXPECT_EQ(questions.askedNew, 1);
    EXPECT_EQ(readFile(kyvFile), bytes);
    EXPECT_EQ(shared.CurPassword, QStringLiteral("tulip"));
}

// A new password is remembered once the container holds it: after a change
// that failed, the container keeps its old password and still opens without
// a question.
TEST_F(KyvFiles, ANewPasswordIsRememberedOnlyOnceTheContainerHoldsIt)
{
    const QString kyvFile = container(QStringLiteral("photo.kyv"), photo, "tulip");
    const QByteArray bytes = readFile(kyvFile);
    questions.typed = QStringLiteral("tulip");
    // One row per way the change can fail: an injected rename fault, or a new password that a
    // container cannot store.
    const struct {
        const char *what;
        QString newPassword;
        std::optional<WriteStep> failingStep;
        int thrown;
    } failures[] = {
        {"the write fails", QStringLiteral("rose"), WriteStep::Rename, ErrDeviceIO},
        {"the password cannot be kept", QStringLiteral("ÿ"), std::nullopt, ErrInvalidArgument},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.what);
        questions.newPassword = c.newPassword;
        // Only the first row injects a fault; the second fails on the password itself.
        std::optional<InjectedWriteFault> fault;
        if (c.failingStep)
            fault.emplace(*c.failingStep, EIO);
        try {
            operations.ChangeKyvPassword(kyvFile);
            ADD_FAILURE() << "the change must fail";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.thrown);
        }
        // The fault is lifted before the checks, so the reads and the decode below run normally.
        fault.reset();
        EXPECT_EQ(readFile(kyvFile), bytes);
        EXPECT_EQ(shared.CurPassword, QStringLiteral("tulip"));
        EXPECT_EQ(operations.decodeForViewing(kyvFile), photo);
        // CurPassword still holds "tulip", which the container still stores, so no second question
        // is ever asked in the loop.
        EXPECT_EQ(questions.asked.size(), 1) << "the old password opens it without a question";
    }

    // With no fault active the same change now succeeds, and only then is the new password
    // remembered.
    questions.newPassword = QStringLiteral("rose");
    prompts.expectMessage(QStringLiteral("Password changed successfully"), vbInformation,
                          QStringLiteral("Password changed"));
    operations.ChangeKyvPassword(kyvFile);
    EXPECT_EQ(shared.CurPassword, QStringLiteral("rose"));
    EXPECT_EQ(operations.decodeForViewing(kyvFile), photo);
    EXPECT_EQ(questions.asked.size(), 1);
}

TEST_F(KyvFiles, CreateRefusesWhatCouldNotComeBackAsItWent)
{
    // The extension has four letters, which the error text says cannot be stored.
    writeFile(path(QStringLiteral("photo.jpeg")), photo);
    prompts.expectMessage(QStringLiteral("'") + path(QStringLiteral("photo.jpeg"))
                              + QStringLiteral("' can't be converted to kyv file. Only a file whose extension has "
                                               "three letters or digits can be converted."),
                          vbInformation, ErrorTitle);
    EXPECT_FALSE(operations.CreateKyvFile(path(QStringLiteral("photo.jpeg")), dir.path(), QString(), true));

    // A container given as the source is refused rather than wrapped a second time.
    const QString kyvFile = container(QStringLiteral("inner.kyv"), photo, "");
    prompts.expectMessage(QStringLiteral("Kyv File can't be converted to kyv file"), vbInformation, ErrorTitle);
    EXPECT_FALSE(operations.CreateKyvFile(kyvFile, folder(QStringLiteral("out")), QString(), true));

    prompts.expectMessage(path(QStringLiteral("gone.bmp"))
                              + QStringLiteral(" is not a valid file. Make sure the file exists."),
                          vbInformation, ErrorTitle);
    EXPECT_FALSE(operations.CreateKyvFile(path(QStringLiteral("gone.bmp")), dir.path(), QString(), false));

    // The last argument is true, yet the rejected password must stop the call before the original
    // is deleted, as the final listing shows.
    writeFile(path(QStringLiteral("photo.bmp")), photo);
    prompts.expectMessage(errorDescription(ErrInvalidArgument), vbCritical, ErrorTitle);
    EXPECT_FALSE(operations.CreateKyvFile(path(QStringLiteral("photo.bmp")), dir.path(), QStringLiteral("ÿ"), true));

    EXPECT_TRUE(filesIn(path(QStringLiteral("out"))).isEmpty());
    // Only the inputs remain: no container and no temporary file was left in either folder.
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{QStringLiteral("inner.kyv"), QStringLiteral("photo.bmp"), QStringLiteral("photo.jpeg")}));
}

// A full disk or a failing device is told by its cause; the files stay as
// they were, and an original that was to be deleted is kept.
TEST_F(KyvFiles, AWriteThatFailsIsToldByItsCauseAndKeepsEveryFile)
{
    struct Case {
        const char *operation;
        WriteStep step;
        int errnoValue;
        // A `run` that returns without throwing must leave `thrown` empty to match.
        std::optional<int> thrown; // none: the operation tells the user itself
        std::function<void()> run;
    };
    // Each case fails at a different write step with a different errno, covering create, decode
    // and password change.
    const QList<Case> cases{
        {"create", WriteStep::Write, ENOSPC, std::nullopt,
         [this] {
             prompts.expectMessage(QStringLiteral("Disk full"), vbCritical, ErrorTitle);
             EXPECT_FALSE(operations.CreateKyvFile(path(QStringLiteral("photo.jpg")), path(QStringLiteral("out")),
                                                   QStringLiteral("pw"), true));
         }},
        {"decode to original", WriteStep::Sync, EIO, ErrDeviceIO,
         [this] { operations.DecodeKyvFile(path(QStringLiteral("box.kyv")), true, path(QStringLiteral("out"))); }},
        {"change password", WriteStep::Create, EDQUOT, ErrDiskFull,
         [this] {
             questions.newPassword = QStringLiteral("new");
             operations.ChangeKyvPassword(path(QStringLiteral("box.kyv")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        writeFile(path(QStringLiteral("photo.jpg")), photo);
        // Rebuilt on every pass, so each case starts from an intact container and keeps its bytes
        // for comparison.
        const QByteArray box = readFile(container(QStringLiteral("box.kyv"), photo, ""));
        folder(QStringLiteral("out"));
        std::optional<int> thrown;
        {
            const InjectedWriteFault fault(c.step, c.errnoValue);
            try {
                c.run();
            } catch (const RuntimeError &error) {
                thrown = error.number();
                // A thrown error carries the standard description for its number.
                EXPECT_EQ(error.description(), errorDescription(error.number()));
            }
        }
        EXPECT_EQ(thrown, c.thrown);
        // Every queued prompt was shown, so a message the operation was expected to show was not
        // skipped.
        EXPECT_EQ(prompts.pending(), 0u);
        EXPECT_EQ(readFile(path(QStringLiteral("photo.jpg"))), photo);
        EXPECT_EQ(readFile(path(QStringLiteral("box.kyv"))), box);
        EXPECT_TRUE(filesIn(path(QStringLiteral("out"))).isEmpty());
        EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("box.kyv"), QStringLiteral("photo.jpg")}));
    }
}

// A file named .kyv that holds a picture makes a container that would land
// on itself; so would decoding a container that keeps the extension kyv.
TEST_F(KyvFiles, NoFileIsWrittenOverTheFileItComesFrom)
{
    // A picture named .kyv: its container would be written in place of odd.kyv itself.
    const QString picture = path(QStringLiteral("odd.kyv"));
    writeFile(picture, photo);
    prompts.expectMessage(QStringLiteral("'") + picture
                              + QStringLiteral("' is the file being converted. Choose another folder."),
                          vbInformation, ErrorTitle);
    EXPECT_FALSE(operations.CreateKyvFile(picture, dir.path(), QString(), true));
    EXPECT_EQ(readFile(picture), photo);

    const QString keepsKyv = path(QStringLiteral("keeps.kyv"));
    // A container that stores the extension "kyv", so decoding it would name the output keeps.kyv
    // in the same folder.
    writeFile(keepsKyv, kyv::create(photo, "kyv", "").container);
    prompts.expectMessage(QStringLiteral("'") + keepsKyv
                              + QStringLiteral("' is the file being converted. Choose another folder."),
                          vbInformation, ErrorTitle);
    // The folder has a trailing slash, and the same-file check must still catch it; the result is
    // the same "NotOverwrite" sentinel.
    EXPECT_EQ(operations.DecodeKyvFile(keepsKyv, true, dir.path() + QLatin1Char('/')), QStringLiteral("NotOverwrite"));
    EXPECT_EQ(readFile(keepsKyv), kyv::create(photo, "kyv", "").container);
}

TEST_F(KyvFiles, DeletingTheOriginalSparesAReadOnlyFile)
{
    const struct {
        bool readOnly;
        bool deleted;
    } cases[] = {{false, true}, {true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.readOnly);
        const QString source = path(QStringLiteral("photo.bmp"));
        const QString made = folder(QStringLiteral("out")) + QStringLiteral("/photo.kyv");
        QFile::remove(made);
        writeFile(source, photo);
        if (c.readOnly) {
            // Owner-read only, so deleting the original is refused and reported.
            QFile::setPermissions(source, QFileDevice::ReadOwner);
            // Queued before the success message because the two boxes are expected in that order.
            prompts.expectMessage(QStringLiteral("Could not delete the ReadOnly file '") + source + QLatin1Char('\''),
                                  vbInformation, ErrorTitle);
        }
        prompts.expectMessage(QStringLiteral("KYV file '") + made + QStringLiteral("' is created"), vbInformation,
                              QStringLiteral("KYV file created"));
        EXPECT_TRUE(operations.CreateKyvFile(source, path(QStringLiteral("out")), QString(), true));
        EXPECT_EQ(QFile::exists(source), !c.deleted);
        // The container is complete whether or not the original could be deleted.
        EXPECT_EQ(operations.decodeForViewing(made), photo);
        // Restores owner write permission so the file is not left read-only in the temporary
        // directory.
        QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST(KyvPasswords, OnlyCharactersAContainerCanKeepAreAccepted)
{
    // Each password is paired with the position of the first character that a container cannot
    // keep, or nullopt when every character fits. Positions count from 1, so in "abcdü" the fifth
    // character gives 5.
    const std::pair<QString, std::optional<int>> cases[] = {
        {QString(), std::nullopt},
        {QStringLiteral("Tulip 2024!"), std::nullopt},
        {QStringLiteral("€uro"), std::nullopt}, // 0x80 in Windows-1252
        {QStringLiteral("÷"), std::nullopt},    // 247 + 7 + 1 = 255
        {QStringLiteral("ø"), 1},               // 248: one too many
        {QStringLiteral("abcdü"), 5},
        {QStringLiteral("ab\u0141c"), 3},    // Ł is not in the code page
        {QStringLiteral("a\U0001F337b"), 2}, // nor is a tulip
    };
    for (const auto &[password, position] : cases) {
        SCOPED_TRACE(password.toStdString());
        const std::optional<QString> message = unstorablePasswordMessage(password);
        // A message must appear exactly when a position is expected; ASSERT stops the case before
        // dereferencing a missing one.
        ASSERT_EQ(message.has_value(), position.has_value());
        if (message) {
            // Only the position wording is checked, so the rest of the message can change freely.
            EXPECT_TRUE(message->contains(QStringLiteral("at position ") + QString::number(*position)))
                << message->toStdString();
        }
    }
}

} // namespace
} // namespace tervolo
