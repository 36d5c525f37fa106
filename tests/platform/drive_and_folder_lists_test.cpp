/*
 * Tests two list widgets. volumeHolding maps a path to the index of the deepest mount point that
 * contains it, and DriveListBox shows that mount with its label and keeps it when the volume list
 * is read again. driveBoxFace decides what fits in a narrow box, giving up the icon before the
 * text. The last test checks that Return in a FolderListBox opens a folder without pressing the
 * dialog's default button.
 */
#include "platform/forms/drive_list_box.h"
#include "platform/forms/folder_list_box.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tervolo {
namespace {

TEST(DriveListBox, APathBelongsToTheDeepestMountAboveIt)
{
    // Each Volume gives a mount point, a device, a label (empty for none) and a flag.
    const QList<Volume> volumes{
        {QStringLiteral("/"), QStringLiteral("/dev/sda1"), {}, false},
        {QStringLiteral("/media/usb"), QStringLiteral("/dev/sdb1"), QStringLiteral("STICK"), true},
        {QStringLiteral("/media/usb2"), QStringLiteral("/dev/sdc1"), {}, true},
    };
    // "/media/usb3" starts with the characters of "/media/usb" yet is not inside it, so it falls
    // to "/" at index 0. "/media/usb/../usb2" resolves to "/media/usb2", giving index 2.
    const std::pair<const char *, int> cases[] = {
        {"/home/me", 0},      {"/media/usb", 1},  {"/media/usb/x/y", 1},
        {"/media/usb2/x", 2}, {"/media/usb3", 0}, {"/media/usb/../usb2", 2},
    };
    for (const auto &[path, index] : cases)
        EXPECT_EQ(volumeHolding(volumes, QLatin1String(path)), index) << path;
    // When no mount point lies above the path, the result is -1.
    EXPECT_EQ(volumeHolding({volumes.at(1)}, QStringLiteral("/home")), -1);

    DriveListBox box;
    box.setVolumes(volumes);
    box.setDrive(QStringLiteral("/media/usb/photos"));
    EXPECT_EQ(box.Drive(), QStringLiteral("/media/usb"));
    // The label follows the mount point in square brackets.
    EXPECT_EQ(box.currentText(), QStringLiteral("/media/usb [STICK]"));
    // Read again, the list keeps the volume it was on.
    box.setVolumes({volumes.at(1), volumes.at(0)});
    EXPECT_EQ(box.Drive(), QStringLiteral("/media/usb"));
}

// A box too narrow for its entry first gives up the icon, then the start
// of the text: the end of a mount point names it.
TEST(DriveListBox, ANarrowBoxKeepsTheEndOfItsEntry)
{
    // A fixed font and size, so that the widths the cases are built from match the ones
    // driveBoxFace measures.
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString entry = QStringLiteral("/media/someone/HOLIDAY");
    const int whole = metrics.horizontalAdvance(entry);
    constexpr int iconRoom = 20;
    // For example, room of whole + iconRoom fits both. One pixel less drops the icon but keeps the
    // whole text, exactly whole still fits the text, and whole - 1 forces a shortened text.
    const struct {
        int room;
        bool icon;
        bool shortened;
    } cases[] = {
        {whole + iconRoom, true, false}, {whole + iconRoom - 1, false, false},
        {whole, false, false},           {whole - 1, false, true},
        {whole / 2, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room);
        const DriveBoxFace face = driveBoxFace(entry, metrics, c.room, iconRoom);
        EXPECT_EQ(face.icon, c.icon);
        EXPECT_LE(metrics.horizontalAdvance(face.text) + (face.icon ? iconRoom : 0), c.room);
        if (!c.shortened) {
            EXPECT_EQ(face.text, entry);
            continue;
        }
        // A shortened text is an ellipsis (U+2026) followed by a tail of the entry, and it is at
        // least four characters long.
        ASSERT_TRUE(face.text.startsWith(QChar(0x2026))) << face.text.toStdString();
        EXPECT_TRUE(entry.endsWith(face.text.mid(1))) << face.text.toStdString();
        EXPECT_GE(face.text.size(), 4);
    }
}

// Return on the list descends into the chosen folder, and the default OK button's clicked signal
// is never emitted.
TEST(FolderListBox, EnterOpensTheFolderWithoutPressingTheDialogsButton)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QDialog dialog;
    auto *list = new FolderListBox(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(ok);
    list->setPath(dir.path());
    dialog.show();
    QSignalSpy pressed(ok, &QPushButton::clicked);
    list->setFocus();
    // The last row is the one that leads into "sub", as the expected path shows.
    list->setCurrentRow(list->count() - 1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->Path(), QDir(dir.path()).filePath(QStringLiteral("sub")));
    EXPECT_EQ(pressed.count(), 0);
}

} // namespace
} // namespace tervolo
