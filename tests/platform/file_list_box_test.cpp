/*
 * Tests FileListBox: how its patterns match names, sorting and lookup by name, the rule that the
 * index and the Click signal move together with the highlight, multiple choice by mouse, when the
 * folder is read, and which entries of a folder are listed. The fixture fills a temporary folder,
 * sets a pattern and a path, and shows the list so that keys and mouse clicks reach it.
 */
#include "platform/forms/file_list_box.h"

#include "libs/settings/text_codec.h"
#include "support/test_environment.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

class FileList : public testing::Test {
protected:
    void SetUp() override
    {
        // Mixed-case extensions, a dot file, a text file that no pattern matches, and a name with
        // a literal asterisk.
        for (const char *name : {"b.JPG", "a.jpg", "C.gif", "notes.txt", ".hidden.jpg", "d.Bmp", "star*.jpg"})
            test::writeFile(dir.filePath(QString::fromLatin1(name)), "x");
        list.setPattern(QStringLiteral("*.bmp;*.jpg;*.gif"));
        list.setPath(dir.path());
        list.resize(150, 300);
        list.show();
    }
    QTemporaryDir dir;
    FileListBox list;
};

TEST_F(FileList, MatchesPatternsWithoutRegardToCaseAndSortsOnce)
{
    // Sorted without regard to case, so "C.gif" falls between "b.JPG" and "d.Bmp". The dot file is
    // left out although it ends in .jpg.
    EXPECT_EQ(list.entries(),
              (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPG"), QStringLiteral("C.gif"),
                           QStringLiteral("d.Bmp"), QStringLiteral("star*.jpg")}));
    EXPECT_EQ(list.findName(QStringLiteral("b.JPG")), 1);
    // findName matches a whole name, ignoring case.
    EXPECT_EQ(list.findName(QStringLiteral("B.jpg")), 1);
    EXPECT_EQ(list.findName(QStringLiteral("b")), -1) << "no prefix search";
    // An asterisk in a file name is taken literally.
    EXPECT_EQ(list.findName(QStringLiteral("star*.jpg")), 4);
    list.setPattern(QString());
    // Six entries: all seven files except the dot file.
    EXPECT_EQ(list.ListCount(), 6) << "no pattern lists every file but dot files";
}

TEST_F(FileList, AssigningTheIndexClicksOnceForEachEntryAndNeverForNone)
{
    QSignalSpy clicks(&list, &FileListBox::Click);
    // Each assignment of a valid entry clicks, even a repeated one. Assigning -1 does not click,
    // and 99, beyond the list, also leaves the index at -1 without a click.
    list.setListIndex(2);
    list.setListIndex(2);
    list.setListIndex(-1);
    list.setListIndex(99);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.FileName(), QString());
}

TEST_F(FileList, TheHighlightAlwaysFollowsTheIndex)
{
    QSignalSpy clicks(&list, &FileListBox::Click);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_TRUE(list.selectedItems().isEmpty()) << "Space belongs to the window, not to the list";
    list.setListIndex(0);
    // Typing "c" jumps to "C.gif" at row 2.
    QTest::keyClicks(&list, QStringLiteral("c"));
    EXPECT_EQ(list.ListIndex(), 2) << "typing selects through the index";
    EXPECT_EQ(list.currentRow(), 2);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 3);
    const QPoint onFirst = list.visualItemRect(list.item(0)).center();
    // The right button moves neither the index nor the current row.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onFirst);
    EXPECT_EQ(list.ListIndex(), 3) << "the right button does not select";
    EXPECT_EQ(list.currentRow(), 3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.currentRow(), 0);
    // Four clicks: setListIndex(0), the typed "c", Down and the left click. Space and the right
    // click add none.
    EXPECT_EQ(clicks.count(), 4);
}

TEST(FileListOfSeveralChoices, ClicksChooseRunsAndSingleEntriesWithoutLoading)
{
    QTemporaryDir dir;
    for (const char *name : {"a.bm_", "b.bm_", "c.gi_", "d.jp_"})
        test::writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    // The true second argument makes the list allow several choices, as the selections below show.
    FileListBox list(nullptr, true);
    list.setPattern(QStringLiteral("*.*"));
    list.setPath(dir.path());
    list.resize(150, 300);
    list.show();
    QSignalSpy clicks(&list, &FileListBox::Click);
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.item(row)).center());
    };
    click(0, {});
    // A Shift click selects the run from the anchor; a Control click toggles one entry; a plain
    // click keeps only its own entry. None of them emits Click in this mode.
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(list.selectedNames(),
              (QStringList{QStringLiteral("a.bm_"), QStringLiteral("b.bm_"), QStringLiteral("c.gi_")}));
    click(1, Qt::ControlModifier);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(list.selectedNames(),
              (QStringList{QStringLiteral("a.bm_"), QStringLiteral("c.gi_"), QStringLiteral("d.jp_")}));
    click(1, {});
    EXPECT_EQ(list.selectedNames(), QStringList{QStringLiteral("b.bm_")});
    EXPECT_EQ(clicks.count(), 0);
}

// The path alone reads nothing; the single read happens once the pattern is also given, as
// readCount shows.
TEST(FileListReading, ReadsOnceBothThePathAndThePatternAreGiven)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath(QStringLiteral("a.jpg")), "x");
    FileListBox list;
    list.setPath(dir.path());
    EXPECT_EQ(list.readCount(), 0);
    EXPECT_EQ(list.ListCount(), 0);
    list.setPattern(QStringLiteral("*.jpg"));
    EXPECT_EQ(list.readCount(), 1);
    EXPECT_EQ(list.ListCount(), 1);
}

// Names that are no valid UTF-8 are listed too; only regular files are.
TEST(FileListReading, ListsEveryFileWhateverItsNameAndNothingElse)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    test::writeFile(dir.filePath(QStringLiteral("a.jpg")), "x");
    // Made through the raw bytes of the name, which are not valid UTF-8.
    const int fd = ::open((folder + "caf\xe9.jpg").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A folder, a FIFO and a dangling symlink, each named *.jpg, must all be left out, while a
    // symlink to a regular file is listed.
    ASSERT_EQ(::mkdir((folder + "folder.jpg").constData(), 0700), 0);
    ASSERT_EQ(::mkfifo((folder + "pipe.jpg").constData(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere.jpg", (folder + "gone.jpg").constData()), 0);
    ASSERT_EQ(::symlink("a.jpg", (folder + "link.jpg").constData()), 0);
    FileListBox list;
    list.setPattern(QStringLiteral("*.jpg"));
    list.setPath(dir.path());
    // fromNativeName turns the raw name into the QString that the list stores and findName
    // matches. The row shows displayedName of it instead.
    const QString foreign = fromNativeName("caf\xe9.jpg");
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("a.jpg"), foreign, QStringLiteral("link.jpg")}));
    EXPECT_EQ(list.item(1)->text(), displayedName(foreign));
    EXPECT_EQ(list.findName(foreign), 1);
    ::unlink((folder + "caf\xe9.jpg").constData()); // the temporary folder cannot see it either
}

} // namespace
} // namespace tervolo
