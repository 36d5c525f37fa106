/*
 * Tests the functions behind the Properties dialog without the dialog itself. readProperties
 * collects the texts shown for a file, associatedProgram picks the program line, and
 * readAttributeBoxes and writeAttributeChanges load and save the attribute boxes. Files live in a
 * QTemporaryDir, with FixedDefault standing in for the desktop's default application and
 * ScriptedPrompts for messages. The attribute tests show that only boxes differing between the
 * loaded and chosen sets are written, and that read-only maps onto the POSIX write bits. They also
 * show that the archive box edits only its bit of the user.DOSATTRIB extended attribute, with the
 * test skipped where the file system has none.
 */
#include "filetools/properties_model.h"

#include "libs/settings/registry.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/file_attributes.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace tervolo {
namespace {

using namespace registry;

// Answers every file with the same application, or with none while that field is empty.
class FixedDefault : public DesktopApplications {
public:
    QList<DesktopApplication> installed() const override { return {}; }
    std::optional<DesktopApplication> defaultFor(const QString &) const override { return application; }
    std::optional<DesktopApplication> application;
};

class PropertiesTest : public testing::Test {
protected:
    QString file(const QString &name, const QByteArray &content = "picture")
    {
        const QString path = folder.filePath(name);
        test::writeFile(path, content);
        return path;
    }
    // Owner read, write and execute make the script count as an installed program in the
    // association cases.
    QString program(const QString &name)
    {
        const QString path = file(name, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir folder;
    FixedDefault applications;
    test::ScriptedPrompts prompts;
};

// Opens the file for writing because the time is set through the open handle.
void setFileTime(const QString &path, const QDateTime &time, QFileDevice::FileTime which)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, which));
}

TEST_F(PropertiesTest, ShowsTheFactsOfTheFile)
{
    const QString path = file(QStringLiteral("photo.JPG"), QByteArray(2048, 'x'));
    setFileTime(path, QDateTime(QDate(2001, 3, 15), QTime(10, 4, 31), QTimeZone::utc()),
                QFileDevice::FileModificationTime);
    setFileTime(path, QDateTime(QDate(2002, 1, 1), QTime(0, 0), QTimeZone::utc()), QFileDevice::FileAccessTime);

    // The locale and time zone are passed in, so the texts do not depend on the machine running
    // the test.
    const FileProperties shown = readProperties(path, QStringLiteral("JPG"), applications,
                                                QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc());
    EXPECT_TRUE(shown.found);
    EXPECT_EQ(shown.path, path);
    // The type name is found whatever the extension's letter case: "JPG" here and "Emf" below both
    // get a name.
    EXPECT_EQ(shown.typeName, QStringLiteral("JPEG Image file"));
    EXPECT_EQ(shown.sizeText, QStringLiteral(" 2048  byte"));
    // The modified text gives weekday, month name, day and year, with no blank after the comma,
    // then the time after two blanks; the accessed text stops at the date.
    EXPECT_EQ(shown.modified, QStringLiteral("Thursday, March 15,2001  10:04:31 AM"));
    EXPECT_EQ(shown.accessed, QStringLiteral("Tuesday, January 01,2002"));
    EXPECT_EQ(shown.program, QStringLiteral("No associated application."));
    EXPECT_FALSE(shown.attributes.readOnly);

    // Sizes past 4 GB.
    QFile big(file(QStringLiteral("big.bmp")));
    // 5 << 30 is 5368709120 bytes, beyond what 32 bits hold, and the size text shows it in full.
    ASSERT_TRUE(big.resize(Q_INT64_C(5) << 30));
    EXPECT_EQ(readProperties(big.fileName(), QStringLiteral("bmp"), applications).sizeText,
              QStringLiteral(" 5368709120  byte"));

    // Extensions without a known name, the empty one included, give an empty text.
    const QList<std::pair<const char *, const char *>> types{
        {"bmp", "Bitmap Image file"}, {"Emf", "EMF Image"}, {"cur", "Cursor file"}, {"jpe", ""}, {"kyv", ""}, {"", ""}};
    for (const auto &[extension, name] : types)
        EXPECT_EQ(typeName(QLatin1String(extension)), QLatin1String(name)) << extension;
}

TEST_F(PropertiesTest, AGoneFileIsReportedAndShowsNothing)
{
    const QString path = folder.filePath(QStringLiteral("gone.bmp"));
    // The message comes from propertiesCanOpen, which returns false for the missing file.
    prompts.expectMessage(QStringLiteral("File not found"), vbInformation, applicationTitle());
    EXPECT_FALSE(propertiesCanOpen(path));
    const FileProperties shown = readProperties(path, QStringLiteral("bmp"), applications);
    EXPECT_FALSE(shown.found);
    // A gone file leaves every text empty rather than showing some of the facts.
    EXPECT_TRUE(shown.path.isEmpty() && shown.sizeText.isEmpty() && shown.program.isEmpty());
    EXPECT_TRUE(propertiesCanOpen(file(QStringLiteral("here.bmp"))));
}

TEST_F(PropertiesTest, AssociatedProgramIsOurRegistrationFirstThenTheDesktopDefault)
{
    const QString ours = program(QStringLiteral("our viewer"));
    const QString desktops = program(QStringLiteral("desktop-viewer"));
    const QString picture = file(QStringLiteral("photo.bmp"));
    struct Case {
        const char *name;
        QString registeredCommand; // "" for no registration
        QString desktopExec;       // "" for no desktop default
        QString expected;
    };
    // Traced from the cases: a registered command wins only if its program exists. Otherwise the
    // desktop default's program is shown, with its field code stripped, if that program exists.
    // With neither, the fixed text is shown.
    const QList<Case> cases{
        {"ours", QLatin1Char('"') + ours + QStringLiteral("\" \"%1\""), desktops, ours},
        {"ours has moved", QStringLiteral("\"/old/place/tervix\" \"%1\""), desktops, desktops},
        {"desktop only", {}, desktops + QStringLiteral(" %f"), desktops},
        {"desktop program not installed",
         {},
         QStringLiteral("/opt/none/viewer %f"),
         QStringLiteral("No associated application.")},
        {"none", {}, {}, QStringLiteral("No associated application.")},
    };
    for (const Case &c : cases) {
        // Only the command key is deleted each round, and ".BMP" keeps naming Some.BMP, so the
        // later cases also show that a type without a command falls through to the desktop
        // default.
        RegDeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("Some.BMP\\shell\\open\\command"));
        if (!c.registeredCommand.isEmpty()) {
            HKEY key = 0;
            ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, QStringLiteral(".BMP"), KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
            // The unnamed default value of ".BMP" names the type whose open command is looked up.
            RegSetValueEx(key, QString(), REG_SZ, stringValue(QStringLiteral("Some.BMP")));
            RegCloseKey(key);
            ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("Some.BMP\\shell\\open\\command"),
                                     KEY_ALL_ACCESS, &key),
                      ERROR_SUCCESS);
            RegSetValueEx(key, QString(), REG_SZ, stringValue(c.registeredCommand));
            RegCloseKey(key);
        }
        // Reset each round, so no earlier desktop default leaks into a case without one.
        applications.application.reset();
        if (!c.desktopExec.isEmpty()) {
            DesktopApplication app;
            app.exec = c.desktopExec;
            applications.application = app;
        }
        EXPECT_EQ(associatedProgram(picture, applications), c.expected) << c.name;
    }
}

TEST_F(PropertiesTest, OkChangesOnlyTheBoxesTheUserChanged)
{
    const QString path = file(QStringLiteral("photo.bmp"));
    const AttributeBoxes loaded = readAttributeBoxes(path);
    AttributeBoxes chosen = loaded;
    chosen.readOnly = true;
    // Ticking read-only removes the write bit of owner, group and others alike, as checked next.
    ASSERT_TRUE(writeAttributeChanges(path, loaded, chosen));
    EXPECT_TRUE(readAttributeBoxes(path).readOnly);
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    // Swapping loaded and chosen clears the box again.
    ASSERT_TRUE(writeAttributeChanges(path, chosen, loaded));
    EXPECT_FALSE(readAttributeBoxes(path).readOnly);

    // Nothing changed: nothing is written, so a file gone meanwhile goes unnoticed;
    // a change to it is reported.
    const QString gone = folder.filePath(QStringLiteral("gone.bmp"));
    // loaded equals chosen, so nothing is touched and true comes back even though the file does
    // not exist.
    EXPECT_TRUE(writeAttributeChanges(gone, loaded, loaded));
    prompts.expectMessage(QStringLiteral("The attributes of ") + gone + QStringLiteral(" could not be changed."),
                          vbCritical, QStringLiteral("Error"));
    // A real change to a missing file fails and shows the critical message naming the path.
    EXPECT_FALSE(writeAttributeChanges(gone, loaded, chosen));

    if (!supportsDosAttributes(path))
        GTEST_SKIP() << "no extended attributes here";
    ASSERT_TRUE(setFileAttributes(path, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    const AttributeBoxes withArchive = readAttributeBoxes(path);
    ASSERT_TRUE(withArchive.archive && withArchive.archiveEnabled);
    chosen = withArchive;
    chosen.archive = false;
    chosen.readOnly = true;
    ASSERT_TRUE(writeAttributeChanges(path, withArchive, chosen));
    // The TEMPORARY bit is masked out of the comparison; SYSTEM and READONLY must remain, with
    // ARCHIVE gone.
    EXPECT_EQ(fileAttributes(path).value_or(0) & ~quint32(FILE_ATTRIBUTE_TEMPORARY),
              quint32(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
}

TEST_F(PropertiesTest, ClearingReadOnlyGivesWriteBackWhereTheFileCanBeRead)
{
    struct Case {
        mode_t before;
        mode_t umask;
        mode_t after;
    };
    // Write comes back for the owner whenever the owner can read, even under umask 0277. Group and
    // others get it back only where they can read and the umask allows it. For example, 0664 under
    // umask 022 returns as 0644, and 0640 under 0277 leaves the group without write.
    const Case cases[] = {
        {0664, 002, 0664}, {0664, 022, 0644}, {0604, 002, 0604}, {0644, 077, 0644}, {0640, 0277, 0640},
    };
    const QString path = file(QStringLiteral("photo.bmp"));
    const QByteArray name = QFile::encodeName(path);
    // The umask is process-wide, so the old value is kept here and restored after the loop.
    const mode_t kept = ::umask(022);
    for (const Case &c : cases) {
        ASSERT_EQ(::chmod(name.constData(), c.before), 0);
        ::umask(c.umask);
        AttributeBoxes loaded = readAttributeBoxes(path);
        AttributeBoxes chosen = loaded;
        chosen.readOnly = true;
        EXPECT_TRUE(writeAttributeChanges(path, loaded, chosen));
        // Setting read-only and then clearing it leaves a result that shows only how write is
        // restored.
        EXPECT_TRUE(writeAttributeChanges(path, chosen, loaded));
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        // 07777 drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before << " umask " << c.umask;
    }
    ::umask(kept);
}

TEST_F(PropertiesTest, ArchiveChangesOnlyItsOwnBitOfSambasAttribute)
{
    const QString path = file(QStringLiteral("photo.bmp"));
    const QByteArray name = QFile::encodeName(path);
    // Writes the raw bytes of value as the attribute and reports whether that succeeded.
    const auto store = [&](const QByteArray &value) {
        return ::setxattr(name.constData(), "user.DOSATTRIB", value.constData(), size_t(value.size()), 0) == 0;
    };
    const auto stored = [&] {
        // Up to 256 bytes are read, and a failed read gives an empty array.
        QByteArray value(256, '\0');
        const ssize_t length = ::getxattr(name.constData(), "user.DOSATTRIB", value.data(), size_t(value.size()));
        return length < 0 ? QByteArray() : value.left(length);
    };
    // The first store doubles as the check for extended attribute support.
    if (!store("0x0"))
        GTEST_SKIP() << "no extended attributes here";
    // The text "0x22" ending in a NUL and followed by further binary bytes; with such a tail the
    // archive box loads disabled.
    const QByteArray sambaTail = QByteArray("0x22\0", 5) + QByteArray::fromHex("0400040000000000220000002200");
    struct Case {
        const char *name;
        QByteArray before;
        bool archive;  // the box as the user leaves it
        bool readOnly; // the box as the user leaves it
        bool enabled;  // the archive box can be changed
        bool written;
        QByteArray after;
    };
    // Traced from the cases: plain text, with or without a closing NUL, is rewritten as text with
    // only the archive bit changed (0x22 becomes 0x2 and back). A value with extra bytes, or one
    // that cannot be read, disables the box. A change to the archive box on such a value is
    // refused with a message, while a read-only change still succeeds and leaves the value as it
    // was.
    const Case cases[] = {
        {"hidden stays", "0x22", false, false, true, true, "0x2"},
        {"terminated text", QByteArray("0x22\0", 5), false, false, true, true, "0x2"},
        {"ticked", "0x2", true, false, true, true, "0x22"},
        {"samba's record is left alone", sambaTail, false, false, false, false, sambaTail},
        {"read-only beside samba's record", sambaTail, true, true, false, true, sambaTail},
        {"unreadable value is kept", "junk", true, false, false, false, "junk"},
    };
    for (const Case &c : cases) {
        ::chmod(name.constData(), 0644);
        ASSERT_TRUE(store(c.before)) << c.name;
        const AttributeBoxes loaded = readAttributeBoxes(path);
        EXPECT_EQ(loaded.archiveEnabled, c.enabled) << c.name;
        AttributeBoxes chosen = loaded;
        chosen.archive = c.archive;
        chosen.readOnly = c.readOnly;
        // Only the refused cases are expected to show the error.
        if (!c.written) {
            prompts.expectMessage(QStringLiteral("The attributes of ") + path
                                      + QStringLiteral(" could not be changed."),
                                  vbCritical, QStringLiteral("Error"));
        }
        EXPECT_EQ(writeAttributeChanges(path, loaded, chosen), c.written) << c.name;
        EXPECT_EQ(stored(), c.after) << c.name;
        // Read-only follows the box in every case, whatever happens to the attribute.
        EXPECT_EQ(readAttributeBoxes(path).readOnly, c.readOnly) << c.name;
    }
}

} // namespace
} // namespace tervolo
