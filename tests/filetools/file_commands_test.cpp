/*
 * Tests the rename and delete commands on the file the viewer shows, using real files in a
 * temporary folder and scripting every question and message on ScriptedPrompts. renameShownFile
 * keeps asking until the answer is cancelled or is a new, valid and free base name, to which it
 * adds the old extension. deleteShownFile asks before moving the file to the home trash. After
 * each script has been used up, the tests check the returned outcome and the files left in the
 * folder.
 */
#include "filetools/delete_command.h"
#include "filetools/rename_command.h"

#include "platform/shell/trash.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace tervolo {
namespace {

// The message expected for any name that holds a forbidden character, shared by the cases below.
const QString invalidCharacter =
    QStringLiteral("A file name can't contain any of the following characters:\n\\/:*?''<>|");

// Lists files only, hidden ones included, sorted by name with case counting, so "Photo.jpg" comes
// before "other.jpg".
QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

TEST(RenameCommand, AsksUntilTheNameIsNewValidAndFree)
{
    using Result = RenameOutcome::Result;
    // script queues the prompts in the order they must come. newName and filesAfter give the
    // outcome and the folder's files after the last answer.
    struct Case {
        const char *name;
        const char *shown; // the file on show
        std::function<void(test::ScriptedPrompts &, const QString &folder)> script;
        Result result;
        const char *newName;
        QStringList filesAfter;
    };
    // Queues one input box for file, with the text it starts with. A nullopt answer is Cancel, and
    // an empty answer also ends as Cancelled.
    const auto ask = [](test::ScriptedPrompts &p, const char *file, const char *defaultText,
                        std::optional<QString> answer) {
        p.expectInput(QStringLiteral("Give a new filename to ") + QLatin1String(file), QStringLiteral("Rename file"),
                      QLatin1String(defaultText), std::move(answer));
    };
    const QList<Case> cases{
        {"cancel",
         "photo.jpg",
         [&](auto &p, auto &) { ask(p, "photo.jpg", "", std::nullopt); },
         Result::Cancelled,
         "",
         {"other.jpg", "photo.jpg"}},
        {"same name asks again with it",
         "photo.jpg",
         [&](auto &p, auto &) {
             // Giving the current base name back is refused, and the next box starts with that
             // name.
             ask(p, "photo.jpg", "", QStringLiteral("photo"));
             p.expectMessage(QStringLiteral("You must have to give a new file name"), vbExclamation,
                             QStringLiteral("Filename required"));
             ask(p, "photo.jpg", "photo", QString());
         },
         Result::Cancelled,
         "",
         {"other.jpg", "photo.jpg"}},
        {"invalid name asks again from empty",
         "photo.jpg",
         [&](auto &p, auto &) {
             // After an invalid name the next box starts empty again, unlike after the same-name
             // and clash refusals.
             ask(p, "photo.jpg", "", QStringLiteral("be*ch"));
             p.expectMessage(invalidCharacter, vbCritical, QStringLiteral("Invalid character"));
             ask(p, "photo.jpg", "", QStringLiteral("a/b"));
             p.expectMessage(invalidCharacter, vbCritical, QStringLiteral("Invalid character"));
             ask(p, "photo.jpg", "", QStringLiteral("beach"));
         },
         Result::Renamed,
         "beach.jpg",
         {"beach.jpg", "other.jpg"}},
        {"clash asks again with the name",
         "photo.jpg",
         [&](auto &p, auto &folder) {
             // "other" clashes with other.jpg, so the next box starts with "other". "Photo" is
             // accepted, differing from photo.jpg only in case.
             ask(p, "photo.jpg", "", QStringLiteral("other"));
             p.expectMessage(QStringLiteral("There is another file exist in this name in ") + folder
                                 + QStringLiteral(". Please, give a different filename and try again"),
                             vbExclamation, QStringLiteral("Can not rename"));
             ask(p, "photo.jpg", "other", QStringLiteral("Photo"));
         },
         Result::Renamed,
         "Photo.jpg",
         {"Photo.jpg", "other.jpg"}},
        {"the answer is a base name",
         "photo.jpg",
         [&](auto &p, auto &) { ask(p, "photo.jpg", "", QStringLiteral("beach.jpg")); },
         Result::Renamed,
         "beach.jpg.jpg",
         {"beach.jpg.jpg", "other.jpg"}},
        {"a long extension",
         "photo.jpeg",
         [&](auto &p, auto &) {
             // The old extension is what follows the last dot ("jpeg" here, "gif" in my.trip.gif).
             // A name with no dot keeps none, and an answer containing a dot, such as beach.jpg,
             // still gets the old extension added.
             ask(p, "photo.jpeg", "", QStringLiteral("photo"));
             p.expectMessage(QStringLiteral("You must have to give a new file name"), vbExclamation,
                             QStringLiteral("Filename required"));
             ask(p, "photo.jpeg", "photo", QStringLiteral("sea"));
         },
         Result::Renamed,
         "sea.jpeg",
         {"other.jpg", "sea.jpeg"}},
        {"dots inside the name",
         "my.trip.gif",
         [&](auto &p, auto &) { ask(p, "my.trip.gif", "", QStringLiteral("your.trip")); },
         Result::Renamed,
         "your.trip.gif",
         {"other.jpg", "your.trip.gif"}},
        {"no extension",
         "README",
         [&](auto &p, auto &) { ask(p, "README", "", QStringLiteral("NOTES")); },
         Result::Renamed,
         "NOTES",
         {"NOTES", "other.jpg"}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.path();
        test::writeFile(folder + QStringLiteral("/other.jpg"), "other");
        const QString caption = folder + QLatin1Char('/') + QLatin1String(c.shown);
        test::writeFile(caption, "shown");
        test::ScriptedPrompts prompts;
        c.script(prompts, folder);

        // caption is the shown file's full path, and folder is the list's folder, where the
        // renamed file lands.
        const RenameOutcome outcome = renameShownFile(caption, folder);

        // Every scripted prompt must have been used, so a question that is missing or out of order
        // fails the case.
        EXPECT_EQ(prompts.pending(), 0u) << c.name;
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.newName, QLatin1String(c.newName)) << c.name;
        if (c.result == Result::Renamed) {
            EXPECT_EQ(outcome.newPath, folder + QLatin1Char('/') + QLatin1String(c.newName)) << c.name;
            EXPECT_EQ(test::readFile(outcome.newPath), QByteArray("shown")) << c.name;
        }
        EXPECT_EQ(filesIn(folder), c.filesAfter) << c.name;
    }
}

TEST(RenameCommand, AGoneFileOrARefusedRenameIsReported)
{
    QTemporaryDir dir;
    const QString caption = dir.filePath(QStringLiteral("photo.jpg"));
    test::ScriptedPrompts prompts;
    prompts.expectInput(QStringLiteral("Give a new filename to photo.jpg"), QStringLiteral("Rename file"), {},
                        QStringLiteral("beach"));
    // With no file at caption, the new name is still asked first, and only then is the missing
    // file reported.
    prompts.expectMessage(caption + QStringLiteral(" is not a valid filename"), vbExclamation,
                          QStringLiteral("File not found"));
    EXPECT_EQ(renameShownFile(caption, dir.path()).result, RenameOutcome::Result::Missing);

    // The list's folder lies under a file, so the rename cannot land there.
    test::writeFile(caption, "shown");
    prompts.expectInput(QStringLiteral("Give a new filename to photo.jpg"), QStringLiteral("Rename file"), {},
                        QStringLiteral("beach"));
    // Passing caption as the folder puts the target path under a file. The error is shown with its
    // number, as "76 Path not found".
    prompts.expectMessage(QStringLiteral("76 Path not found"), vbOKOnly, applicationTitle());
    EXPECT_EQ(renameShownFile(caption, caption).result, RenameOutcome::Result::Failed);
    // The file stays under its old name after the refused rename.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("photo.jpg")});
}

TEST(DeleteCommand, TheShownFileGoesToTheTrashOnlyWhenTheUserSaysYes)
{
    QTemporaryDir dir;
    const QString caption = dir.filePath(QStringLiteral("photo.jpg"));
    const QString question = QStringLiteral("Are you sure you want to move 'photo.jpg' to the trash?");
    test::ScriptedPrompts prompts;

    // With no file name shown, nothing is asked and nothing is reported.
    EXPECT_EQ(deleteShownFile(caption, QString()), DeleteOutcome::NothingShown);

    // A missing file is reported without the confirming question.
    prompts.expectMessage(caption + QStringLiteral(" is not a valid file."), vbExclamation,
                          QStringLiteral("File not found"));
    EXPECT_EQ(deleteShownFile(caption, QStringLiteral("photo.jpg")), DeleteOutcome::Missing);

    test::writeFile(caption, "shown");
    prompts.expectMessage(question, vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbNo);
    EXPECT_EQ(deleteShownFile(caption, QStringLiteral("photo.jpg")), DeleteOutcome::Declined);
    EXPECT_TRUE(QFileInfo::exists(caption));

    prompts.expectMessage(question, vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbYes);
    // Yes moves the file into the home trash's files folder and writes its .trashinfo record under
    // info.
    EXPECT_EQ(deleteShownFile(caption, QStringLiteral("photo.jpg")), DeleteOutcome::Trashed);
    EXPECT_FALSE(QFileInfo::exists(caption));
    EXPECT_EQ(test::readFile(homeTrashFolder() + QStringLiteral("/files/photo.jpg")), QByteArray("shown"));
    EXPECT_TRUE(QFileInfo::exists(homeTrashFolder() + QStringLiteral("/info/photo.jpg.trashinfo")));
}

TEST(DeleteCommand, AFileThatCannotGoToTheTrashStaysAndIsReported)
{
    QTemporaryDir dir;
    const QString caption = dir.filePath(QStringLiteral("photo.jpg"));
    test::writeFile(caption, "shown");
    // A plain file where the trash folder belongs keeps the trash from being created, so the
    // delete fails and the shown file stays as it was.
    test::writeFile(homeTrashFolder(), "a file where the trash should be");
    test::ScriptedPrompts prompts;
    prompts.expectMessage(QStringLiteral("Are you sure you want to move 'photo.jpg' to the trash?"),
                          vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbYes);
    prompts.expectMessage(caption + QStringLiteral(" could not be moved to the trash. The trash folder ")
                              + homeTrashFolder() + QStringLiteral(" cannot be created."),
                          vbCritical, QStringLiteral("Error deleting file"));
    EXPECT_EQ(deleteShownFile(caption, QStringLiteral("photo.jpg")), DeleteOutcome::Failed);
    EXPECT_EQ(test::readFile(caption), QByteArray("shown"));
}

} // namespace
} // namespace tervolo
