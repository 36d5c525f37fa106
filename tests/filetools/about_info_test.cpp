/*
 * Tests the about-box helpers: the version label, the owner name read from the registry with the
 * user's full name as fallback, GetKeyValue's conversion of registry values to text, and how the
 * system information program is found and started. setValue writes values under
 * HKEY_LOCAL_MACHINE. FakePath replaces PATH with one temporary folder of do-nothing scripts, so
 * program lookups land on known files, and puts the old PATH back when it goes out of scope.
 */
#include "filetools/about_info.h"

#include "libs/settings/registry.h"
#include "platform/shell/user_information.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

using namespace registry;

const QString msinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString locationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// Creates the key if it is absent and writes one value of the given type; ASSERT_EQ in a void
// helper returns only from this helper, so the calling test goes on after the failure is recorded.
void setValue(const QString &keyName, const QString &valueName, quint32 type, const QByteArray &data)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyName, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, valueName, type, data), ERROR_SUCCESS);
    RegCloseKey(key);
}

// A PATH of one folder that holds the given programs (shell scripts that do nothing).
class FakePath {
public:
    // m_oldPath is saved before PATH changes so the destructor can restore it; after the loop PATH
    // holds only this folder, so no program outside it can be found.
    explicit FakePath(const QStringList &programs) : m_oldPath(qgetenv("PATH"))
    {
        for (const QString &name : programs) {
            test::writeFile(path(name), "#!/bin/sh\nexit 0\n");
            // Owner-execute is set so each script counts as a runnable program when PATH is
            // searched.
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    // Restoring PATH here keeps one test's PATH from reaching later tests.
    ~FakePath() { qputenv("PATH", m_oldPath); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// The label is compared as an exact string, so a different build version needs this expected text
// changed too.
TEST(AboutInfo, VersionComesFromTheBuild) { EXPECT_EQ(versionLabel(), QStringLiteral("Version: 6.0.0")); }

TEST(AboutInfo, OwnerIsTheRegisteredOneElseTheUsersFullName)
{
    // With neither value present, registeredOwner falls back to the user's full name.
    EXPECT_EQ(registeredOwner(), userFullName());
    setValue(QStringLiteral("SOFTWARE\\Microsoft\\windows nt\\CurrentVersion"), QStringLiteral("RegisteredOwner"),
             REG_SZ, stringValue(QStringLiteral("Ada Example")));
    setValue(QStringLiteral("SOFTWARE\\Microsoft\\windows\\CurrentVersion"), QStringLiteral("RegisteredOwner"), REG_SZ,
             stringValue(QStringLiteral("Old Family")));
    // The default call reads the key under "windows nt"; registeredOwner(1) reads the one under
    // "windows".
    EXPECT_EQ(registeredOwner(), QStringLiteral("Ada Example"));
    EXPECT_EQ(registeredOwner(1), QStringLiteral("Old Family"));
}

TEST(AboutInfo, KeyValuesReadAsText)
{
    struct Case {
        const char *name;
        quint32 type;
        QByteArray data;
        bool ok;
        const char *text;
    };
    // Worked cases: DWORD bytes 01 10 00 00 read little-endian give 0x1001 = 4097; four 0xff bytes
    // give 4294967295, so the number is unsigned. A REG_BINARY value returns true but leaves the
    // text as it was. A 1025-byte string fails and clears the text. A string stored without its
    // trailing NUL still reads whole.
    const QList<Case> cases{
        {"text", REG_SZ, stringValue(QStringLiteral("/usr/bin/hardinfo")), true, "/usr/bin/hardinfo"},
        {"text without its NUL", REG_SZ, QByteArray("/usr/bin/x"), true, "/usr/bin/x"},
        {"little-endian number", REG_DWORD, QByteArray("\x01\x10\x00\x00", 4), true, "4097"},
        {"largest number", REG_DWORD, QByteArray("\xff\xff\xff\xff", 4), true, "4294967295"},
        {"binary keeps the text", REG_BINARY, QByteArray("\x01\x02", 2), true, "before"},
        {"too long", REG_SZ, QByteArray(1025, 'a'), false, ""},
    };
    for (const Case &c : cases) {
        setValue(msinfoKey, QStringLiteral("PATH"), c.type, c.data);
        // The text is reset every round so that "left untouched" shows up as "before" rather than
        // as the previous case's result.
        QString text = QStringLiteral("before");
        EXPECT_EQ(GetKeyValue(HKEY_LOCAL_MACHINE, msinfoKey, QStringLiteral("PATH"), text), c.ok) << c.name;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
    }
    QString text = QStringLiteral("before");
    // A key that does not exist returns false and leaves the output empty, not unchanged.
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("PATH"), text));
    EXPECT_EQ(text, QString());
}

TEST(AboutInfo, SystemInformationProgramIsLookedUpInTheRegistryThenOnPath)
{
    QTemporaryDir tools;
    test::writeFile(tools.filePath(QStringLiteral("MSINFO32.EXE")), "#!/bin/sh\n");
    // The PATH fallback offers exactly one program, so the expected fallback path is known.
    const FakePath path({QStringLiteral("hardinfo")});
    struct Case {
        const char *name;
        QString pathValue;     // "" for none
        QString locationValue; // "" for none
        QString expected;
    };
    // Order shown by the cases: a registered program path wins even when no such file exists.
    // Failing that, MSINFO32.EXE is used from a registered folder if the file is there. Otherwise
    // the program is looked up on PATH.
    const QList<Case> cases{
        {"nothing registered", {}, {}, path.path(QStringLiteral("hardinfo"))},
        {"registered program, even a missing one", QStringLiteral("/opt/missing/msinfo"), tools.path(),
         QStringLiteral("/opt/missing/msinfo")},
        {"registered folder", {}, tools.path(), tools.filePath(QStringLiteral("MSINFO32.EXE"))},
        {"registered folder without the program",
         {},
         QStringLiteral("/opt/empty"),
         path.path(QStringLiteral("hardinfo"))},
    };
    for (const Case &c : cases) {
        // Both keys are deleted first so a value set for one case cannot steer the next.
        RegDeleteKey(HKEY_LOCAL_MACHINE, msinfoKey);
        RegDeleteKey(HKEY_LOCAL_MACHINE, locationKey);
        if (!c.pathValue.isEmpty())
            setValue(msinfoKey, QStringLiteral("PATH"), REG_SZ, stringValue(c.pathValue));
        if (!c.locationValue.isEmpty())
            setValue(locationKey, QStringLiteral("MSINFO"), REG_SZ, stringValue(c.locationValue));
        EXPECT_EQ(systemInformationProgram(), c.expected) << c.name;
    }
}

TEST(AboutInfo, SystemInfoStartsTheProgramOrSaysItIsUnavailable)
{
    test::ScriptedPrompts prompts;
    const QString unavailable = QStringLiteral("System information is unavailable at this time");
    {
        const FakePath path({QStringLiteral("kinfocenter")});
        QStringList started;
        // The callback stands in for starting the program: it records the path and reports
        // success, so nothing is run.
        EXPECT_TRUE(StartSysInfo([&](const QString &program) {
            started.append(program);
            return true;
        }));
        EXPECT_EQ(started, QStringList{path.path(QStringLiteral("kinfocenter"))});
    }
    {
        // An empty PATH and no registry value leave no program, so StartSysInfo shows the message
        // and returns false.
        const FakePath path({});
        prompts.expectMessage(unavailable, vbOKOnly, QStringLiteral("Error"));
        EXPECT_FALSE(StartSysInfo());
    }
    // A registered program that does not exist is still chosen, as the lookup test shows, but
    // starting it fails and gives the same message.
    setValue(msinfoKey, QStringLiteral("PATH"), REG_SZ, stringValue(QStringLiteral("/opt/missing/msinfo")));
    prompts.expectMessage(unavailable, vbOKOnly, QStringLiteral("Error"));
    EXPECT_FALSE(StartSysInfo());
    // Zero pending confirms each expected message was actually shown.
    EXPECT_EQ(prompts.pending(), 0u);
}

} // namespace
} // namespace tervolo
