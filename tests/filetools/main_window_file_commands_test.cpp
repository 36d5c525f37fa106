/*
 * Tests the main window's file commands (rename, delete, copy to, copy to floppy, copy to the
 * clipboard) run through its command set on a picture that the ShownPicture fixture puts on show.
 * Rename and delete must update the caption, status bar panels, file list and navigation without
 * loading the picture again, and must drop the neighbours prepared beside the file. Once the shown
 * file has gone, the buttons and menu items that act on it must go off. Scripted prompts supply
 * each expected message and its answer, and drive entries passed to show decide which removable
 * drive Copy to floppy finds.
 */
#include "platform/shell/trash.h"
#include "viewer/command_set.h"
#include "viewer/frame_image.h"
#include "viewer/menu_bar.h"
#include "viewer/status_bar.h"

#include "shown_picture_fixture.h"
#include "support/pictures.h"
#include "support/test_environment.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <map>

namespace tervolo {
namespace {

using B = ToolbarButton;

class FileCommandsOfTheWindow : public test::ShownPicture {
protected:
    // Nine flags in fixed order, four toolbar buttons then five menu items, matching the length of
    // allOn and allOff.
    static std::vector<bool> fileCommandStates(const Form1 &form)
    {
        std::vector<bool> states;
        for (B button : {B::CopyTo, B::CopyToFloppy, B::Delete, B::Rename})
            states.push_back(form.commands().buttonEnabled(button));
        for (MenuItem item : {MenuItem::Mcoto, MenuItem::Mflop, MenuItem::MEdel, MenuItem::Mrena, MenuItem::Mprop})
            states.push_back(form.commands().itemEnabled(item));
        return states;
    }
    // Function-local statics, built once on first use.
    static const std::vector<bool> &allOn()
    {
        static const std::vector<bool> on(9, true);
        return on;
    }
    static const std::vector<bool> &allOff()
    {
        static const std::vector<bool> off(9, false);
        return off;
    }
};

TEST_F(FileCommandsOfTheWindow, RenameShowsTheNewNameWithoutLoadingAgain)
{
    Form1 &form = show({QStringLiteral("a.bmp"), QStringLiteral("photo.jpg"), QStringLiteral("z.bmp")},
                       QStringLiteral("photo.jpg"));
    // An unchanged load count afterwards shows the rename did not load the picture again.
    const int loads = form.loadCount();
    // The answer has no extension; the rename keeps .jpg, giving beach.jpg.
    prompts.expectInput(QStringLiteral("Give a new filename to photo.jpg"), QStringLiteral("Rename file"), {},
                        QStringLiteral("beach"));
    form.commands().run(MenuItem::Mrena);
    const QString renamed = picturePath(QStringLiteral("beach.jpg"));
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_EQ(form.Caption(), renamed);
    EXPECT_EQ(form.StatusBar1().panelText(3), QStringLiteral("beach.jpg"));
    EXPECT_EQ(form.File1().FileName(), QStringLiteral("beach.jpg"));
    EXPECT_EQ(form.loadCount(), loads);
    EXPECT_FALSE(form.Picture2().isEmpty());
}

// The list is read again after a rename: the position panel and Next and
// Previous follow the new name's place in it, also with a file that came
// meanwhile.
TEST_F(FileCommandsOfTheWindow, AfterARenamePositionAndNavigationFollowTheList)
{
    struct Case {
        const char *answer;
        bool fileCameMeanwhile;
        const char *position;
        bool previous;
        bool next;
    };
    // The list is sorted by name: "zz.jpg" comes after z.bmp, so it is 3 of 3 with no Next;
    // "0.jpg" comes before a.bmp, 1 of 3; with b.bmp added, a, b, n, z puts n.jpg at 3 of 4 with
    // both ways open.
    const Case cases[] = {
        {"zz", false, " 3/ 3", true, false},
        {"0", false, " 1/ 3", false, true},
        {"n", true, " 3/ 4", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Form1 &form = show({QStringLiteral("a.bmp"), QStringLiteral("photo.jpg"), QStringLiteral("z.bmp")},
                           QStringLiteral("photo.jpg"));
        // Refreshes the position panel so the starting place, 2 of 3, can be asserted.
        form.UpdateNavigationCommands();
        ASSERT_EQ(form.StatusBar1().panelText(1), QStringLiteral(" 2/ 3"));
        if (c.fileCameMeanwhile)
            test::writePicture(picturePath(QStringLiteral("b.bmp")), {10, 10}, Qt::red);
        prompts.expectInput(QStringLiteral("Give a new filename to photo.jpg"), QStringLiteral("Rename file"), {},
                            QLatin1String(c.answer));
        const int loads = form.loadCount();
        form.commands().run(MenuItem::Mrena);
        EXPECT_EQ(form.File1().FileName(), QLatin1String(c.answer) + QStringLiteral(".jpg"));
        EXPECT_EQ(form.StatusBar1().panelText(1), QLatin1String(c.position));
        EXPECT_EQ(form.commands().buttonEnabled(B::PreviousImage), c.previous);
        EXPECT_EQ(form.commands().buttonEnabled(B::NextImage), c.next);
        EXPECT_EQ(form.loadCount(), loads);
        // Tears the window down and removes this case's files, so the next case starts from the
        // same three files.
        program.reset();
        QFile::remove(picturePath(QLatin1String(c.answer) + QStringLiteral(".jpg")));
        QFile::remove(picturePath(QStringLiteral("b.bmp")));
    }
}

TEST_F(FileCommandsOfTheWindow, AConfirmedDeleteLeavesThePictureButTakesTheFileCommands)
{
    Form1 &form = show({QStringLiteral("a.bmp"), QStringLiteral("photo.jpg")}, QStringLiteral("photo.jpg"));
    const QString shown = picturePath(QStringLiteral("photo.jpg"));
    const QString question = QStringLiteral("Are you sure you want to move 'photo.jpg' to the trash?");
    // The first answer is No: the file stays and all nine commands remain on.
    prompts.expectMessage(question, vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbNo);
    form.commands().run(MenuItem::MEdel);
    EXPECT_TRUE(QFile::exists(shown));
    EXPECT_EQ(fileCommandStates(form), allOn());

    prompts.expectMessage(question, vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbYes);
    form.commands().run(MenuItem::MEdel);
    EXPECT_FALSE(QFile::exists(shown));
    // The trash info entry shows the file was moved to the trash rather than erased.
    EXPECT_TRUE(QFile::exists(homeTrashFolder() + QStringLiteral("/info/photo.jpg.trashinfo")));
    EXPECT_EQ(fileCommandStates(form), allOff());
    EXPECT_FALSE(form.Picture2().isEmpty());
    EXPECT_EQ(form.Caption(), shown);
    // The file list is not read again after a delete, so it still counts both files.
    EXPECT_EQ(form.File1().ListCount(), 2);
    EXPECT_TRUE(form.Image2().isVisibleTo(&form));
}

// After a delete Copy to, Copy to floppy, Delete, Rename and Properties go
// off, and the Tools menu, when it opens, offers Shell, Set wallpaper and
// KYV file no more: they work on the file, which has gone. Set wallpaper,
// reached all the same, still tells so. Another file that exists brings
// them back.
TEST_F(FileCommandsOfTheWindow, ADeleteSwitchesOffTheFileCommandsAndTheToolsForTheFile)
{
    Form1 &form = show({QStringLiteral("a.bmp"), QStringLiteral("photo.jpg")}, QStringLiteral("photo.jpg"));
    CommandSet &commands = form.commands();
    QMenu *tools = form.menus().menu(MenuItem::Mtool);
    // Every button and menu item, each by its enumerator, as the Tools menu
    // leaves them when it opens.
    const auto states = [&] {
        tools->popup(QPoint(0, 0));
        tools->close();
        std::map<std::pair<bool, int>, bool> on;
        for (const ToolbarButtonSpec &spec : toolbarButtons())
            on[{true, int(spec.button)}] = commands.buttonEnabled(spec.button);
        for (const MenuItemSpec &spec : menuItems())
            on[{false, int(spec.item)}] = commands.itemEnabled(spec.item);
        return on;
    };
    const auto before = states();
    auto expected = before;
    for (B button : {B::CopyTo, B::CopyToFloppy, B::Delete, B::Rename})
        expected.at({true, int(button)}) = false;
    for (MenuItem item : {MenuItem::Mcoto, MenuItem::Mflop, MenuItem::MEdel, MenuItem::Mrena, MenuItem::Mprop,
                          MenuItem::Mpaint, MenuItem::Msw, MenuItem::MMake})
        expected.at({false, int(item)}) = false;
    // These must be on beforehand, or switching them off would prove nothing.
    for (MenuItem item : {MenuItem::Mpaint, MenuItem::Msw, MenuItem::MMake, MenuItem::Mcoto})
        ASSERT_TRUE(before.at({false, int(item)})) << int(item);
    prompts.expectMessage(QStringLiteral("Are you sure you want to move 'photo.jpg' to the trash?"),
                          vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbYes);
    commands.run(MenuItem::MEdel);
    ASSERT_FALSE(QFile::exists(picturePath(QStringLiteral("photo.jpg"))));
    ASSERT_FALSE(form.Picture2().isEmpty()) << "the picture stays on show";
    // Shell's own items follow the desktop's application for the file,
    // which is asked no more once the file has gone; Shell holds them.
    auto after = states();
    for (MenuItem item : {MenuItem::Oass, MenuItem::MSedit}) {
        after.erase({false, int(item)});
        expected.erase({false, int(item)});
    }
    // Every remaining command must be exactly as expected: only the listed ones change.
    for (const auto &[command, on] : after)
        EXPECT_EQ(on, expected.at(command)) << (command.first ? "button " : "menu item ") << command.second;

    prompts.expectMessage(QStringLiteral("You can't set a non-existing  file as wallpaper"), vbExclamation,
                          QStringLiteral("Error on setting"));
    // Set wallpaper still reachable after the delete must report the missing file.
    commands.run(MenuItem::Cen);
    EXPECT_EQ(prompts.pending(), 0U);

    // Showing a file that exists must bring the three Tools items back.
    form.File1().setListIndex(form.File1().findName(QStringLiteral("a.bmp")));
    ASSERT_EQ(form.Caption(), picturePath(QStringLiteral("a.bmp")));
    const auto again = states();
    for (MenuItem item : {MenuItem::Mpaint, MenuItem::Msw, MenuItem::MMake})
        EXPECT_TRUE(again.at({false, int(item)})) << int(item);
}

// What was prepared beside the shown file goes when it is renamed or deleted.
TEST_F(FileCommandsOfTheWindow, ARenameOrADeleteDropsWhatWasPreparedBesideTheFile)
{
    for (const MenuItem item : {MenuItem::Mrena, MenuItem::MEdel}) {
        SCOPED_TRACE(item == MenuItem::Mrena ? "rename" : "delete");
        Form1 &form = show({QStringLiteral("a.bmp"), QStringLiteral("photo.jpg"), QStringLiteral("z.bmp")},
                           QStringLiteral("photo.jpg"));
        // Waits until the two neighbours, a.bmp and z.bmp, are prepared, so a count of zero
        // afterwards proves the command dropped them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.neighboursPending(); }));
        form.preparedPictures().waitUntilIdle();
        ASSERT_EQ(form.preparedPictures().held(), 2);
        if (item == MenuItem::Mrena)
            prompts.expectInput(QStringLiteral("Give a new filename to photo.jpg"), QStringLiteral("Rename file"), {},
                                QStringLiteral("beach"));
        else
            prompts.expectMessage(QStringLiteral("Are you sure you want to move 'photo.jpg' to the trash?"),
                                  vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbYes);
        form.commands().run(item);
        EXPECT_EQ(form.preparedPictures().held(), 0);
        program.reset();
        // Restores the folder for the next case; the removal does nothing after the delete case.
        QFile::remove(picturePath(QStringLiteral("beach.jpg")));
    }
}

TEST_F(FileCommandsOfTheWindow, CommandsOnAFileThatHasGoneReportItAndGoOff)
{
    struct Case {
        MenuItem item;
        const char *text; // %1 is the shown file
        int style;
        const char *title;
    };
    const Case cases[] = {
        {MenuItem::Mcoto, "%1 is not a valid file. Can not copy.", vbExclamation, "Error copying file"},
        {MenuItem::MEdel, "%1 is not a valid file.", vbExclamation, "File not found"},
        {MenuItem::Mflop, "Can not copy. %1 is not a valid file name.", vbExclamation, "Error copying file"},
    };
    for (const Case &c : cases) {
        // A temporary folder mounted as a removable drive gives Copy to floppy a target; the shown
        // file is removed before the command runs.
        QTemporaryDir stick;
        Form1 &form = show({QStringLiteral("photo.jpg")}, QStringLiteral("photo.jpg"),
                           {{stick.path(), QStringLiteral("/dev/sdb1"), QStringLiteral("STICK"), true}});
        const QString shown = picturePath(QStringLiteral("photo.jpg"));
        QFile::remove(shown);
        prompts.expectMessage(QLatin1String(c.text).arg(shown), c.style, QLatin1String(c.title));
        form.commands().run(c.item);
        EXPECT_EQ(fileCommandStates(form), allOff()) << c.text;
        EXPECT_EQ(form.Image2().frameRect().size(), QSizeF(1, 1)) << c.text;
        // Nothing may have been copied onto the drive.
        EXPECT_EQ(filesIn(stick.path()), QStringList()) << c.text;
        program.reset();
    }
}

TEST_F(FileCommandsOfTheWindow, CopyToFloppyTakesTheFirstRemovableDriveInPathOrder)
{
    QTemporaryDir media;
    const QString first = media.filePath(QStringLiteral("a"));
    const QString second = media.filePath(QStringLiteral("b"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    // The drives are listed b first, yet a must win: the choice follows path order, and the fixed
    // root drive is skipped.
    Form1 &form = show({QStringLiteral("photo.jpg")}, QStringLiteral("photo.jpg"),
                       {{QStringLiteral("/"), QStringLiteral("/dev/sda1"), {}, false},
                        {second, QStringLiteral("/dev/sdc1"), {}, true},
                        {first, QStringLiteral("/dev/sdb1"), {}, true}});
    const QString target = first + QStringLiteral("/photo.jpg");
    form.commands().run(MenuItem::Mflop);
    EXPECT_EQ(test::readFile(target), test::readFile(picturePath(QStringLiteral("photo.jpg"))));
    EXPECT_EQ(filesIn(second), QStringList());

    // An existing file on the drive is asked about, and answering No leaves it untouched.
    test::writeFile(target, "mine");
    prompts.expectMessage(target + QStringLiteral(" already exists. Do you want to overwrite it?"),
                          vbYesNo | vbQuestion, QStringLiteral("Confirm File Replace"), vbNo);
    form.commands().run(MenuItem::Mflop);
    EXPECT_EQ(test::readFile(target), QByteArray("mine"));
}

TEST_F(FileCommandsOfTheWindow, WithoutARemovableDriveNothingElseIsChecked)
{
    Form1 &form = show({QStringLiteral("photo.jpg")}, QStringLiteral("photo.jpg"),
                       {{QStringLiteral("/"), QStringLiteral("/dev/sda1"), {}, false}});
    // With no removable drive the command stops at "Drive not found" before checking the file, so
    // the missing file is not reported and the commands stay on.
    QFile::remove(picturePath(QStringLiteral("photo.jpg")));
    prompts.expectMessage(QStringLiteral("Drive not found"), vbInformation, QStringLiteral("error on copying"));
    form.commands().run(MenuItem::Mflop);
    EXPECT_EQ(fileCommandStates(form), allOn());
}

TEST_F(FileCommandsOfTheWindow, ThePictureGoesToTheClipboard)
{
    Form1 &form = show({QStringLiteral("photo.bmp")}, QStringLiteral("photo.bmp"));
    form.commands().run(MenuItem::Mcopy);
    ASSERT_EQ(clipboardImages.size(), 1);
    EXPECT_EQ(clipboardImages.first().size(), form.Picture2().size());
    EXPECT_EQ(clipboardImages.first().pixelColor(0, 0), QColor(Qt::red));

    // With an empty picture the copy is refused, and the clipboard gains no image.
    form.document().setPicture(Picture());
    prompts.expectMessage(QStringLiteral("Invalid picture. You might have tried to copy Icon(.ico) or Cursor(.cur) "
                                         "file which is not supported by Clipboard."),
                          vbCritical, QStringLiteral("Error copying image"));
    form.commands().run(MenuItem::Mcopy);
    EXPECT_EQ(clipboardImages.size(), 1);
}

TEST_F(FileCommandsOfTheWindow, EachCommandHasItsHandlerInTheProgram)
{
    Form1 &form = startMainWindow();
    // Each file command must have a handler registered in the command set.
    for (MenuItem item :
         {MenuItem::Mcopy, MenuItem::Mcoto, MenuItem::Mflop, MenuItem::MEdel, MenuItem::Mrena, MenuItem::Mdcom})
        EXPECT_TRUE(form.commands().hasHandler(item)) << int(item);
}

} // namespace
} // namespace tervolo
