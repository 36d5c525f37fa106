#include "core/dialog_routines.h"
#include "core/min_size_hook.h"
#include "core/shell_routines.h"
#include "platform/forms/animated_rectangle.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"

#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace tervolo {
namespace {

const QString InvalidCharacters =
    QStringLiteral("A file name can't contain any of the following characters:\n\\/:*?''<>|");

TEST(ValidateName, RefusesTheCharactersAFileNameCannotHold)
{
    test::ScriptedPrompts prompts;
    for (const char *name : {"a:b.jpg", "a\"b", "x/y", "x\\y", "a*b", "a?b", "a<b", "a>b", "a|b"}) {
        prompts.expectMessage(InvalidCharacters, vbCritical, QStringLiteral("Invalid character"));
        EXPECT_TRUE(ValidateName(QString::fromLatin1(name), QStringLiteral("file"))) << name;
    }
    for (const char *name : {"holiday 2024.jpg", "a.b.c", "", "[x]"})
        EXPECT_FALSE(ValidateName(QString::fromLatin1(name), QStringLiteral("file"))) << name;
    prompts.expectMessage(QStringLiteral("A folder name can't contain any of the following characters:\n\\/:*?''<>|"),
                          vbCritical, QStringLiteral("Invalid character"));
    EXPECT_TRUE(ValidateName(QStringLiteral("a|b"), QStringLiteral("folder")));
}

class NewFolder : public test::ProgramFixture {
protected:
    QString prompt(const QString &parent) const
    {
        return QStringLiteral("Give a name to the folder you want to create under ") + parent;
    }
};

TEST_F(NewFolder, AsksAgainUntilTheNameIsNewAndValid)
{
    FolderListBox list;
    list.setPath(folder.path());
    QDir().mkdir(folder.filePath(QStringLiteral("taken")));
    test::writeFile(folder.filePath(QStringLiteral("file")), "x");
    const QString title = QStringLiteral("Create new folder");
    prompts.expectInput(prompt(folder.path()), title, QString(), QStringLiteral("taken"))
        .expectMessage(
            QStringLiteral("A folder with name you specified already exists. Specify a different folder name."),
            vbCritical, QStringLiteral("Error creating folder"))
        .expectInput(prompt(folder.path()), title, QStringLiteral("taken"), QStringLiteral("file"))
        .expectMessage(
            QStringLiteral("A folder with name you specified already exists. Specify a different folder name."),
            vbCritical, QStringLiteral("Error creating folder"))
        .expectInput(prompt(folder.path()), title, QStringLiteral("file"), QStringLiteral("bad:name"))
        .expectMessage(QStringLiteral("A folder name can't contain any of the following characters:\n\\/:*?''<>|"),
                       vbCritical, QStringLiteral("Invalid character"))
        .expectInput(prompt(folder.path()), title, QStringLiteral("bad:name"), QStringLiteral("Holiday"));
    CreateNewFolder(list);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Holiday"))).isDir());
    EXPECT_EQ(list.Path(), folder.filePath(QStringLiteral("Holiday")));
}

TEST_F(NewFolder, CancelCreatesNothingAndTheNextCallStartsEmpty)
{
    FolderListBox list;
    list.setPath(folder.path());
    prompts.expectInput(prompt(folder.path()), QStringLiteral("Create new folder"), QString(), std::nullopt)
        .expectInput(prompt(folder.path()), QStringLiteral("Create new folder"), QString(), QString());
    CreateNewFolder(list);
    CreateNewFolder(list);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(NewFolder, AParentThatIsAFileReportsTheFailure)
{
    const QString file = folder.filePath(QStringLiteral("plain"));
    test::writeFile(file, "x");
    FolderListBox list;
    list.setPath(file);
    prompts.expectInput(prompt(file), QStringLiteral("Create new folder"), QString(), QStringLiteral("sub"))
        .expectMessage(QStringLiteral("Path not found"), vbCritical, QStringLiteral("Can't create folder"));
    CreateNewFolder(list);
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(ListToolTip, NamesTheEntryUnderThePointer)
{
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        test::writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    FileListBox list;
    list.setPattern(QStringLiteral("*.jpg"));
    list.setPath(dir.path());
    list.resize(120, 200);
    list.show();
    const QRect second = list.visualItemRect(list.item(1));
    ShowListToolTip(list, second.center().x() * 15.0, second.center().y() * 15.0);
    EXPECT_EQ(list.toolTip(), QStringLiteral("b.jpg"));
    ShowListToolTip(list, 10 * 15.0, 190 * 15.0);
    EXPECT_EQ(list.toolTip(), QString()) << "below the last entry";
}

TEST(LoadError, IsReportedOnceAndTheWindowIsGone)
{
    test::ScriptedPrompts prompts;
    prompts
        .expectMessage(QStringLiteral("Out of memory. Close one or more program and try again."), vbCritical,
                       QStringLiteral("Out of memory"))
        .expectMessage(QStringLiteral("Path not found"), vbCritical, QStringLiteral("Error"));
    for (int number : {int(ErrOutOfMemory), int(ErrPathNotFound)}) {
        QPointer<QWidget> window = new QWidget;
        window->show();
        EXPECT_FALSE(loadOrReport(*window, [number] { throw RuntimeError(number); }));
        EXPECT_FALSE(window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST(MinSizeHook, KeepsTheWindowAtLeastAsLargeAndIsSetOnce)
{
    QWidget window;
    window.setMinimumSize(10, 10);
    SetMinSizeHook(window, 360, 270);
    EXPECT_TRUE(hasMinSizeHook(window));
    window.show();
    window.resize(100, 100);
    EXPECT_GE(window.frameGeometry().width(), 360);
    EXPECT_GE(window.frameGeometry().height(), 270);
    window.resize(360, 270);
    EXPECT_EQ(window.frameGeometry().size(), QSize(360, 270) + (window.frameGeometry().size() - window.size()));
    try {
        SetMinSizeHook(window, 1, 1);
        ADD_FAILURE() << "a second hook must fail";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 457);
    }
    RemoveMinSizeHook(window);
    EXPECT_FALSE(hasMinSizeHook(window));
    EXPECT_EQ(window.minimumSize(), QSize(10, 10));
    RemoveMinSizeHook(window); // a window without a hook is left alone
}

TEST(AnimatedDialogs, OpenModallyWithAndWithoutTheFlight)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    for (const int flight : {0, 30}) {
        setRectangleAnimationTime(flight);
        QDialog dialog(&owner);
        dialog.resize(200, 100);
        bool wasModal = false;
        // Closes the dialog once it is up, however long the flight took.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (!dialog.isVisible())
                return;
            wasModal = QApplication::activeModalWidget() == &dialog;
            dialog.accept();
        });
        closer.start(5);
        ShowFormAnimated(owner, dialog);
        EXPECT_TRUE(wasModal) << flight;
    }
    setRectangleAnimationTime(0);
}

} // namespace
} // namespace tervolo
