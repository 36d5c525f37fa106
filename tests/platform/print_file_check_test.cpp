#include "platform/prompts/print_file_check.h"

#include "libs/runtime/runtime_error.h"
#include "platform/prompts/desktop_prompts.h"

#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tervolo {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

// Where the link at a name points; nothing when the name holds no link.
std::optional<QByteArray> linkTarget(const QString &name)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(name).constData(), target, sizeof target);
    if (length < 0)
        return std::nullopt;
    return QByteArray(target, length);
}

// What the user does in the print dialog, tick by tick: OK once the file
// box is up, the answer to a question, and Cancel when the dialog is still
// open after its check refused. Each press comes from a timer of its own:
// the loop of a question that a press brings runs this ticking timer only
// once the tick that pressed has returned.
struct PrintDialogUser {
    PrintDialogUser(std::optional<QMessageBox::StandardButton> answer, QString name)
        : answer(answer), name(std::move(name))
    {
    }

    // The print dialog of the desktop, used so; true when it was accepted.
    bool choose(QPrinter &printer)
    {
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] { tick(timer); });
        timer.start();
        return DesktopPrompts().choosePrinter(nullptr, printer);
    }

    std::optional<QMessageBox::StandardButton> answer; // to the dialog's question; none expected
    QString name;
    QString question; // the text of the question asked
    bool linkBackWhileAsked = false;
    bool okPressed = false;
    bool checked = false; // the check that OK ran has returned

    void tick(QTimer &timer)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box == answered)
                return;
            answered = box;
            question = box->text();
            linkBackWhileAsked = linkTarget(name).has_value();
            if (!answer)
                ADD_FAILURE() << "unexpected question: " << question.toStdString();
            QTimer::singleShot(0, box->button(answer.value_or(QMessageBox::No)), &QAbstractButton::click);
            return;
        }
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!file || !file->isEnabled())
            return; // the dialog chooses the file printer once it shows
        if (checked) {
            dialog->reject();
            timer.stop();
        } else if (!okPressed) {
            okPressed = true;
            QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, ok, [this, ok] {
                ok->click();
                checked = true;
            });
        }
    }

    QPointer<QMessageBox> answered;
};

// Qt's print dialog checks a chosen PDF file by opening it to append (which
// follows a link) and removing the name again when it was new. A link at
// the name is replaced by the print alone: the check must neither follow it
// (a dangling one would leave an empty file where it points) nor lose it,
// and it asks before the link is replaced, as before any file is.
TEST(PrintFileCheck, ThePrintDialogFollowsNoLinkAtTheChosenName)
{
    const QString alreadyExists = QStringLiteral("%1 already exists.\nDo you want to overwrite it?");
    const struct Case {
        const char *what;
        bool link;         // a link at the name, else a name that is new
        bool targetExists; // the link points at a file that is there
        std::optional<QMessageBox::StandardButton> answer;
        bool accepted;
    } cases[] = {
        {"a dangling link", true, false, QMessageBox::Yes, true},
        {"a dangling link, kept", true, false, QMessageBox::No, false},
        {"a link to a file", true, true, QMessageBox::Yes, true},
        {"a new name", false, false, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        const QString target = elsewhere + QStringLiteral("/target.pdf");
        const QString name = dir.filePath(QStringLiteral("chosen.pdf"));
        if (c.targetExists)
            writeFile(target, "an earlier file");
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
        }

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        PrintDialogUser user(c.answer, name);
        EXPECT_EQ(user.choose(printer), c.accepted);

        EXPECT_TRUE(user.okPressed);
        EXPECT_EQ(user.question, c.answer ? alreadyExists.arg(name) : QString());
        if (c.answer) {
            EXPECT_TRUE(user.linkBackWhileAsked) << "the link is back while the user is asked";
        }
        if (c.accepted) {
            EXPECT_EQ(printer.outputFileName(), name);
        }
        EXPECT_EQ(QFile::exists(target), c.targetExists) << "a file was made where the link points";
        if (c.targetExists) {
            EXPECT_EQ(readFile(target), "an earlier file");
        }
        EXPECT_EQ(linkTarget(name), c.link ? std::optional(QFile::encodeName(target)) : std::nullopt);
        EXPECT_EQ(entriesOf(dir.path()),
                  c.link ? QStringList({QStringLiteral("chosen.pdf"), QStringLiteral("elsewhere")})
                         : QStringList{QStringLiteral("elsewhere")});
    }
}

// A link in a folder that takes no new file cannot stand aside: the dialog
// says so and stays open, and the check never opens the name.
TEST(PrintFileCheck, ALinkThatCannotStandAsideIsRefused)
{
    const QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("open.pdf"));
    writeFile(opened, "an earlier file");
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The process's own link to an open file, in a folder of the system's.
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(file.handle());

    test::ScriptedPrompts prompts;
    prompts.expectMessage(name + QStringLiteral(" is a link that cannot be replaced: ")
                              + errorDescription(ErrPathNotFound)
                              + QStringLiteral(".\nPlease choose a different file name."),
                          vbExclamation, QStringLiteral("Print"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    PrintDialogUser user(std::nullopt, name);
    EXPECT_FALSE(user.choose(printer));
    EXPECT_TRUE(user.checked);
    EXPECT_EQ(prompts.pending(), 0U);
    EXPECT_EQ(readFile(opened), "an earlier file");
}

// A file that takes the name while the link stands aside is kept: the link
// then keeps the name it stood aside under, beside it.
TEST(PrintFileCheck, TheLinkComesBackOnlyToAFreeName)
{
    const QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("chosen.pdf"));
    ASSERT_EQ(::symlink("nowhere.pdf", QFile::encodeName(name).constData()), 0);
    {
        LinkStandIn standIn(name);
        ASSERT_TRUE(standIn.standing());
        EXPECT_EQ(linkTarget(name), std::nullopt);
        EXPECT_EQ(readFile(name), QByteArray());
        standIn.restore();
        EXPECT_EQ(linkTarget(name), QByteArray("nowhere.pdf"));
        EXPECT_FALSE(standIn.standing());
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("chosen.pdf")});

    {
        LinkStandIn standIn(name);
        ASSERT_TRUE(standIn.standing());
        QFile::remove(name);
        writeFile(name, "someone else's file");
    }
    EXPECT_EQ(readFile(name), "someone else's file");
    const QStringList entries = entriesOf(dir.path());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(linkTarget(dir.filePath(entries.at(0))), QByteArray("nowhere.pdf")) << entries.at(0).toStdString();

    // A name without a link stands as it is.
    LinkStandIn plain(name);
    EXPECT_FALSE(plain.standing());
    EXPECT_EQ(plain.error(), 0);
}

} // namespace
} // namespace tervolo
