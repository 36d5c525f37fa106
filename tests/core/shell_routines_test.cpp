/*
 * Tests the registry string readers, the generic file icon and RunFile. The registry tests store
 * raw bytes through the registry layer and read them back. The icon tests draw into transparent
 * pixmaps. The RunFile tests put a shell script named xdg-open first on PATH; it records its
 * arguments in a file and exits with a chosen status, while scripted prompts expect the message
 * boxes.
 */
#include "core/shell_routines.h"
#include "libs/settings/registry.h"

#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

using namespace registry;

// Stores the bytes exactly as given under a key of HKEY_CLASSES_ROOT, creating the key if needed.
// An ASSERT failure here ends only this helper, not the calling test.
void storeRaw(const QString &subKey, const QString &name, const QByteArray &bytes)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, REG_SZ, bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(RegistryStrings, DropTheTerminatingNul)
{
    // The lengths given include a terminating NUL (jpegfile is 8 characters stored in 9 bytes, the
    // empty string in 1), while bare has none. The reader must drop one trailing NUL when present
    // and keep the text otherwise.
    storeRaw(QStringLiteral(".jpg"), QString(), QByteArray("jpegfile", 9));
    storeRaw(QStringLiteral("one"), QString(), QByteArray("x", 2));
    storeRaw(QStringLiteral("empty"), QString(), QByteArray("", 1));
    storeRaw(QStringLiteral("bare"), QString(), QByteArray("abc"));
    const std::pair<const char *, const char *> cases[] = {
        {".jpg", "jpegfile"}, {"one", "x"}, {"empty", ""}, {"bare", "abc"}, {"missing", ""},
    };
    for (const auto &[key, text] : cases) {
        EXPECT_EQ(OpenKeyGetString(HKEY_CLASSES_ROOT, QString::fromLatin1(key), QString()), QString::fromLatin1(text))
            << key;
    }
    HKEY probe = 0;
    // Reading a missing key returns an empty string without creating the key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("missing"), KEY_READ, &probe), ERROR_FILE_NOT_FOUND)
        << "OpenKeyGetString leaves the registry unchanged";
    // CreateKeyGetString returns an empty value for a new key but leaves the key in place.
    EXPECT_EQ(CreateKeyGetString(HKEY_CLASSES_ROOT, QStringLiteral("made"), QStringLiteral("v")), QString());
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("made"), KEY_READ, &probe), ERROR_SUCCESS);
    RegCloseKey(probe);
}

TEST(FileIcons, FallBackToTheGenericIcon)
{
    QPixmap box(20, 20);
    box.fill(Qt::transparent);
    // The file does not exist and its extension is unknown, so the generic icon is drawn: a point
    // inside the box gains paint while the corner (0, 0) stays clear.
    DrawSmallFileIcon(QStringLiteral("/no/such/file.zzz"), box);
    EXPECT_NE(box.toImage().pixelColor(8, 10).alpha(), 0) << "something was drawn at (1, 3)";
    EXPECT_EQ(box.toImage().pixelColor(0, 0).alpha(), 0);
    QPixmap large(32, 32);
    large.fill(Qt::transparent);
    DrawFileIcon(QStringLiteral("/no/such/file.zzz"), large);
    EXPECT_NE(large.toImage().pixelColor(16, 16).alpha(), 0);
}

class RunFileTest : public testing::Test {
protected:
    // A stand-in xdg-open first on PATH that exits with the given status.
    void fakeOpener(int status)
    {
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        // The script writes all its arguments as one line to the file seen, then exits with the
        // given status.
        test::writeFile(script,
                        QByteArray("#!/bin/sh\necho \"$@\" > ")
                            + QFile::encodeName(bin.filePath(QStringLiteral("seen"))) + "\nexit "
                            + QByteArray::number(status) + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The temporary folder comes first on PATH, followed by the system folders the script's
        // shell needs.
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    }
    // What the stand-in was given, once its line is written whole: the file
    // exists a moment before its line is in it. The wait only guards a hang.
    QByteArray seenLine()
    {
        const QString seen = bin.filePath(QStringLiteral("seen"));
        // The wait ends as soon as the line ends with a newline; the 120 s limit only stops a hung
        // run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::readFile(seen).endsWith('\n'); }, 120000));
        return test::readFile(seen).trimmed();
    }
    // Waits until the opener's end has been heard: the launcher keeps it as
    // the application's child until then, so whatever the end has the
    // program say has been said. The wait only guards against a hang.
    static void waitForTheOpenersEnd()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return QCoreApplication::instance()->findChildren<QProcess *>(Qt::FindDirectChildrenOnly).isEmpty(); },
            120000));
    }
    QTemporaryDir bin;
    test::ScriptedPrompts prompts;
};

TEST_F(RunFileTest, ADocumentWithoutAProgramIsReported)
{
    fakeOpener(3);
    prompts.expectMessage(QStringLiteral("Unable to start the requested application"), vbOKOnly,
                          QStringLiteral("Error opening application"));
    RunFile(nullptr, QStringLiteral("/tmp/some file.xyz"), QString());
    // The opener exits with 3, and RunFile must show exactly the message expected above; the wait
    // ends once that prompt has been answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.pending() == 0; }, 120000));
    // The path, blank included, reaches the opener as one argument.
    EXPECT_EQ(seenLine(), QByteArray("/tmp/some file.xyz"));
}

TEST_F(RunFileTest, AnExecutablePictureIsStillADocument)
{
    fakeOpener(0);
    const QString picture = bin.filePath(QStringLiteral("usb-stick.jpg"));
    test::writeFile(picture, QByteArray::fromHex("ffd8ffe0"));
    // The file is named as a picture and marked executable, yet RunFile must hand it to the opener
    // rather than run it.
    QFile::setPermissions(picture, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RunFile(nullptr, picture, QString());
    EXPECT_EQ(seenLine(), QFile::encodeName(picture));
    waitForTheOpenersEnd();
}

TEST_F(RunFileTest, ADocumentThatOpensSaysNothing)
{
    fakeOpener(0);
    // A mailto address goes to the opener unchanged, and with exit status 0 no message is
    // expected.
    RunFile(nullptr, QStringLiteral("mailto:feedback@example.org"), QString());
    EXPECT_EQ(seenLine(), QByteArray("mailto:feedback@example.org"));
    waitForTheOpenersEnd();
}

TEST_F(RunFileTest, AProgramGetsItsParameterAsOneArgument)
{
    const QString program = bin.filePath(QStringLiteral("editor"));
    const QString seen = bin.filePath(QStringLiteral("args"));
    test::writeFile(
        program, QByteArray("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > ") + QFile::encodeName(seen) + "\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The parameter holds a blank and a semicolon. The script prints each argument in brackets, so
    // a single bracketed line shows it arrived as one argument that no shell split.
    RunFile(nullptr, program, QStringLiteral("/pics/my photo; rm -rf x.jpg"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::readFile(seen).endsWith('\n'); }, 120000));
    EXPECT_EQ(test::readFile(seen), QByteArray("[/pics/my photo; rm -rf x.jpg]\n"));
}

} // namespace
} // namespace tervolo
