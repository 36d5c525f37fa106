/*
 * Checks that every file command on a shown picture, or on a .kyv container holding it, whose name
 * has a byte outside UTF-8 acts on that exact file by its raw bytes. Each case writes the file
 * with POSIX calls, shows it in a fresh main window, runs the command while scripted prompts and
 * modal-window actions answer it, then inspects the folders through readdir and read rather than
 * through Qt names. The helpers writeNative, readNative, entries, removeNative and in never turn a
 * name into a QString, so a wrong conversion shows up as a missing or extra entry. The cases share
 * one loop that resets the program and empties the three folders after each one.
 */
#include "container/password_dialog.h"
#include "filetools/copy_files_dialog.h"
#include "filetools/properties_dialog.h"
#include "libs/codecs/kyv_codec.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/folder_list_box.h"
#include "platform/shell/trash.h"
#include "viewer/command_set.h"
#include "viewer/status_bar.h"

#include "container/modal_driver.h"
#include "shown_picture_fixture.h"
#include "support/pictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

// The last byte cannot stand alone in UTF-8, so any conversion of this name to text and back
// changes it.
const QByteArray Name = "caf\xe9";

// Writes through POSIX open so the path's bytes reach the system unchanged; a failed ASSERT
// returns from this function and fails the test.
void writeNative(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readNative(const QByteArray &path)
{
    QByteArray content;
    // A file that cannot be opened reads as an empty array, so a check against the picture fails
    // instead of crashing.
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return content;
    char buffer[4096];
    // Reads until read returns 0 at end of file or a negative value on error.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, got);
    ::close(fd);
    return content;
}

// The names in a folder as the system has them, bytes and all.
QList<QByteArray> entries(const QString &folder)
{
    // Starts empty, so a folder that cannot be opened yields no names.
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(toNativeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            // The system's own entries for the folder and its parent are skipped, so only real
            // files are compared.
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(dir);
    }
    // Sorted, so tests can compare against a fixed list whatever order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}

// Qt's temporary folders cannot remove what they cannot name.
void removeNative(const QString &folder)
{
    // Each entry is unlinked by its raw bytes; subfolders are not removed because unlink does not
    // remove directories.
    for (const QByteArray &name : entries(folder))
        ::unlink((toNativeName(folder) + '/' + name).constData());
}

// A picture, or a container of it, whose name holds a byte outside UTF-8.
// Every command on it acts on that very file or on a copy of it, never on a
// file of the name that UTF-8 would make of it, or it tells why it cannot.
class NamesOutsideUtf8 : public test::ShownPicture {
protected:
    // Ties a shown file to the form showing it, kept as both the program's QString name and the
    // exact bytes that the checks use.
    struct Shown {
        Form1 &form;
        QString path;       // the shown file, as the program holds its name
        QByteArray native;  // its name's bytes
        QString folderPath; // with "/"
    };
    Shown showForeign(const QByteArray &extension, const QByteArray &content)
    {
        // The file is created under the raw name before the window starts, so the program finds it
        // only by listing the folder.
        const QByteArray native = QFile::encodeName(folder.path()) + '/' + Name + '.' + extension;
        writeNative(native, content);
        // The folder also holds a.bmp, and the stick folder is offered as a removable drive for
        // the floppy case.
        Form1 &form = show({QStringLiteral("a.bmp")}, fromNativeName(Name + '.' + extension),
                           {{stick.path(), QStringLiteral("/dev/sdb1"), QStringLiteral("STICK"), true}});
        const QString path = fromNativeName(native);
        // The caption is set to the converted path so prompts built from the caption show the same
        // text the program uses.
        form.document().setCaption(path);
        return {form, path, native, folder.path() + QLatin1Char('/')};
    }
    // Joins the folder's native name with raw name bytes, so the result never passes through
    // QString.
    static QByteArray in(const QString &folder, const QByteArray &name) { return toNativeName(folder) + '/' + name; }

    // A 30 by 20 red BMP whose bytes every copy must match exactly.
    const QByteArray picture = test::pictureBytes("bmp", {30, 20}, Qt::red);
    // Destination for copies and outputs, and the stick that stands in for removable media; both
    // are emptied after each case.
    QTemporaryDir out;
    QTemporaryDir stick;
};

TEST_F(NamesOutsideUtf8, EveryFileCommandActsOnThatFileOrTellsWhy)
{
    // One container made with password "pw"; the create case expects the command to write exactly
    // these bytes.
    const QByteArray container = kyv::create(picture, "bmp", "pw").container;
    const QString shownName = fromNativeName(Name + ".bmp");
    struct Case {
        const char *command;
        // When set, the shown file is a .kyv holding the picture rather than the picture itself.
        bool container; // a .kyv holding the picture is shown, not the picture
        std::function<void(test::ScriptedPrompts &, const Shown &)> run;
        std::function<void(const Shown &)> check;
    };
    const QList<Case> cases{
        {"Copy to", false,
         [&](test::ScriptedPrompts &prompts, const Shown &shown) {
             // The message shows the name as text, with the replacement character in place of the
             // byte; the check then reads the copy by its stored bytes.
             const QString target = out.path() + QStringLiteral("/caf\uFFFD.bmp");
             prompts.expectMessage(QStringLiteral("File copied sucessfully to ") + target, vbInformation,
                                   QStringLiteral("File copied "));
             // Form3 is opened with exec by the command, so this action runs from a zero timer
             // once the dialog's loop spins; reject closes it after the copy.
             test::whenModal<Form3>([&](Form3 &dialog) {
                 dialog.Dir1().setPath(out.path());
                 dialog.Command1_Click();
                 dialog.reject();
             });
             // Returns only after the modal dialog closes, so the copy and its message have both
             // happened by the next line.
             shown.form.commands().run(MenuItem::Mcoto);
         },
         [&](const Shown &) { EXPECT_EQ(readNative(in(out.path(), "caf\xef\xbf\xbd.bmp")), picture); }},
        {"Copy to floppy", false,
         [](test::ScriptedPrompts &, const Shown &shown) { shown.form.commands().run(MenuItem::Mflop); },
         [&](const Shown &) {
             // Exactly one entry, under the original bytes, proves that no renamed copy was made.
             EXPECT_EQ(entries(stick.path()), QList<QByteArray>{Name + ".bmp"});
             EXPECT_EQ(readNative(in(stick.path(), Name + ".bmp")), picture);
         }},
        {"Delete", false,
         [&](test::ScriptedPrompts &prompts, const Shown &shown) {
             // The confirmation is answered Yes; the file should then go to the home trash, not be
             // deleted.
             prompts.expectMessage(QStringLiteral("Are you sure you want to move 'caf\uFFFD.bmp' to the trash?"),
                                   vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"), vbYes);
             shown.form.commands().run(MenuItem::MEdel);
         },
         [&](const Shown &shown) {
             EXPECT_FALSE(entries(folder.path()).contains(Name + ".bmp"));
             const QString trash = homeTrashFolder();
             // The trash keeps the original name bytes for both the file and its .trashinfo
             // record.
             EXPECT_EQ(readNative(in(trash + QStringLiteral("/files"), Name + ".bmp")), picture);
             // The Path line holds the percent-encoded raw path with "/" left unencoded, so the
             // original bytes can be restored from it.
             EXPECT_TRUE(readNative(in(trash + QStringLiteral("/info"), Name + ".bmp.trashinfo"))
                             .contains("\nPath=" + shown.native.toPercentEncoding("/") + '\n'));
             // Clears the user's trash folders of what this case put there, so later runs start
             // with no leftover entries.
             removeNative(trash + QStringLiteral("/files"));
             removeNative(trash + QStringLiteral("/info"));
         }},
        {"Rename", false,
         [&](test::ScriptedPrompts &prompts, const Shown &shown) {
             // The prompt is answered with "beach"; the old extension is expected to be kept.
             prompts.expectInput(QStringLiteral("Give a new filename to ") + shownName, QStringLiteral("Rename file"),
                                 {}, QStringLiteral("beach"));
             shown.form.commands().run(MenuItem::Mrena);
         },
         [&](const Shown &shown) {
             // The original name is gone and the new one holds the same bytes, so the rename acted
             // on the foreign-named file.
             EXPECT_EQ(entries(folder.path()), (QList<QByteArray>{"a.bmp", "beach.bmp"}));
             EXPECT_EQ(readNative(in(folder.path(), "beach.bmp")), picture);
             // The file list follows the rename, so the shown name is the new one.
             EXPECT_EQ(shown.form.File1().FileName(), QStringLiteral("beach.bmp"));
         }},
        {"Properties", false,
         [&](test::ScriptedPrompts &, const Shown &shown) {
             test::whenModal<Form10>([&](Form10 &dialog) {
                 // The size label shows the picture's byte count, which can only come from a stat
                 // on the real file.
                 EXPECT_EQ(dialog.Label2()->text(), QStringLiteral(" %1  byte").arg(picture.size()));
                 EXPECT_FALSE(dialog.Label6()->text().isEmpty());
                 EXPECT_EQ(dialog.Text1()->text(), displayedName(shown.path));
                 // Checking Check1 and confirming is expected to clear the owner's write bit on
                 // the file.
                 dialog.Check1()->setChecked(true);
                 dialog.Command1_Click();
             });
             shown.form.commands().run(MenuItem::Mprop);
         },
         [](const Shown &shown) {
             struct stat st {};
             ASSERT_EQ(::stat(shown.native.constData(), &st), 0);
             // Checked with stat on the raw bytes, so a chmod on a converted name would leave this
             // bit set.
             EXPECT_EQ(st.st_mode & S_IWUSR, 0u) << "read-only on that very file";
         }},
        {"KYV file > Create", false,
         [&](test::ScriptedPrompts &prompts, const Shown &shown) {
             // The message names the output by the converted raw path, built the same way the
             // program builds it.
             prompts.expectMessage(QStringLiteral("KYV file '") + fromNativeName(in(out.path(), Name + ".kyv"))
                                       + QStringLiteral("' is created"),
                                   vbInformation, QStringLiteral("KYV file created"));
             test::whenModal<Form18>([&](Form18 &dialog) {
                 dialog.Dir1().setPath(out.path());
                 // Check2 is cleared before confirming.
                 dialog.Check2().setChecked(false);
                 dialog.Text1().setText(QStringLiteral("pw"));
                 dialog.CmdOk_Click();
             });
             shown.form.commands().run(MenuItem::MMKyve);
         },
         [&](const Shown &) {
             // Only one file in out, under the picture's raw base name with .kyv, holding exactly
             // the container made with "pw".
             EXPECT_EQ(entries(out.path()), QList<QByteArray>{Name + ".kyv"});
             EXPECT_EQ(readNative(in(out.path(), Name + ".kyv")), container);
         }},
        {"KYV file > Decode to original", true,
         [&](test::ScriptedPrompts &prompts, const Shown &shown) {
             prompts.expectMessage(QStringLiteral("Conversion is successfully completed"), vbInformation,
                                   QStringLiteral("Conversion completed"));
             // The same dialog class serves decoding: out is the destination and "pw" unlocks the
             // container.
             test::whenModal<Form18>([&](Form18 &dialog) {
                 dialog.Dir1().setPath(out.path());
                 dialog.Text1().setText(QStringLiteral("pw"));
                 dialog.CmdOk_Click();
             });
             shown.form.commands().run(MenuItem::MKyvOriginal);
         },
         [&](const Shown &) {
             // Decoding restores the picture's bytes under the raw name with its original
             // extension.
             EXPECT_EQ(entries(out.path()), QList<QByteArray>{Name + ".bmp"});
             EXPECT_EQ(readNative(in(out.path(), Name + ".bmp")), picture);
         }},
        {"KYV file > Change password", true,
         [&](test::ScriptedPrompts &prompts, const Shown &shown) {
             prompts.expectMessage(QStringLiteral("Password changed successfully"), vbInformation,
                                   QStringLiteral("Password changed"));
             // The command opens Form18 twice; the second argument picks the dialog by its
             // PassMode, 1 for the one given "pw" and 4 for the one given "new".
             test::whenModal<Form18>(
                 [](Form18 &dialog) {
                     dialog.Text1().setText(QStringLiteral("pw"));
                     dialog.CmdOk_Click();
                 },
                 [](const Form18 &dialog) { return dialog.PassMode == 1; });
             test::whenModal<Form18>(
                 [](Form18 &dialog) {
                     dialog.Check2().setChecked(false);
                     dialog.Text1().setText(QStringLiteral("new"));
                     dialog.CmdOk_Click();
                 },
                 [](const Form18 &dialog) { return dialog.PassMode == 4; });
             shown.form.commands().run(MenuItem::MPassChanger);
         },
         [&](const Shown &shown) {
             // The container is rewritten in place and must equal a fresh one made with "new".
             EXPECT_EQ(readNative(shown.native), kyv::create(picture, "bmp", "new").container);
             // No copy is left beside it under a converted name.
             EXPECT_EQ(entries(folder.path()), (QList<QByteArray>{"a.bmp", Name + ".kyv"}));
         }},
        {"showing the container", true,
         [&](test::ScriptedPrompts &, const Shown &shown) {
             // The shared password lets the viewer open the container without asking.
             program->shared().CurPassword = QStringLiteral("pw");
             shown.form.document().setKyvMode(true);
             // Only .kyv files are listed, so index 0 selects the foreign-named container.
             shown.form.File1().setPattern(QStringLiteral("*.kyv"));
             shown.form.File1().setListIndex(0);
         },
         [&](const Shown &shown) {
             // The program holds the converted path, and the decoded picture has the expected 30
             // by 20 size.
             EXPECT_EQ(shown.form.CurrentFile(), shown.path);
             EXPECT_EQ(shown.form.Picture2().size(), QSize(30, 20));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        // Every case starts from a newly written file, because several cases move, rename or
        // rewrite it.
        const Shown shown = c.container ? showForeign("kyv", container) : showForeign("bmp", picture);
        // Cleared so one case's password cannot unlock the next case's container.
        program->shared().CurPassword.clear();
        c.run(prompts, shown);
        // Every scripted prompt must have been used, or the command took a different path than
        // expected.
        EXPECT_EQ(prompts.pending(), 0u);
        c.check(shown);
        // Ends the running program so the next showForeign starts a new main window.
        program.reset();
        // Qt's temporary folders would miss names they cannot convert, so every entry is removed
        // by its bytes.
        for (const QString &dir : {folder.path(), out.path(), stick.path()})
            removeNative(dir);
    }
}

} // namespace
} // namespace tervolo
