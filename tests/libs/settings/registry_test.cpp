/*
 * Tests a Win32-style registry API whose keys and values are kept in one text file per root under
 * XDG_CONFIG_HOME. Small helpers wrap create, open, query and enumerate calls with EXPECT checks,
 * so each test reads as a plain sequence of registry calls. ValueCase tables pair each value's
 * type and bytes with the exact line the file must hold. The tests cover byte-exact round trips,
 * Win32 buffer-size rules, case-insensitive names, access masks, the order of deletions, stable
 * enumeration order, damaged and oversized files, and two processes writing at once. RegistryChild
 * tests do real work only when a parent test starts them, and skip otherwise.
 */
#include "libs/settings/registry.h"
#include "libs/settings/registry_store.h"

#include "support/child_process.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace tervolo::registry {
namespace {

using test::readFile;
using test::writeFile;

// Takes the literal's bytes, embedded NULs included, and drops only its final terminator:
// raw("a\0b\0") is 4 bytes.
template <std::size_t N>
QByteArray raw(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// The little-endian layout of REG_DWORD: dword(10) is 0a 00 00 00, which the file shows as
// dword:0000000a.
QByteArray dword(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        useConfigHome(home.path());
    }
    // Static, so a test can move to another temporary home partway through.
    static void useConfigHome(const QString &path) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(path)); }

    QTemporaryDir home;
};

class RegistryChild : public Registry {};

// Uses EXPECT rather than ASSERT, so a failure is recorded, the test goes on and the returned
// handle stays 0.
HKEY createKey(HKEY root, const QString &path, quint32 access = KEY_ALL_ACCESS)
{
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyEx(root, path, access, &key), ERROR_SUCCESS) << path.toStdString();
    return key;
}

HKEY openKey(HKEY root, const QString &path, quint32 access = KEY_ALL_ACCESS)
{
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyEx(root, path, access, &key), ERROR_SUCCESS) << path.toStdString();
    return key;
}

// A capacity of 1 MiB fits every value in these tests in one call, and the returned size must
// equal the bytes received.
QByteArray queryBytes(HKEY key, const QString &name, quint32 *type = nullptr)
{
    QByteArray data;
    quint32 size = 1 << 20;
    EXPECT_EQ(RegQueryValueEx(key, name, type, &data, &size), ERROR_SUCCESS) << name.toStdString();
    EXPECT_EQ(size, quint32(data.size()));
    return data;
}

// The way the program reads its settings: ask for the size with a buffer of
// no bytes, then read the value and keep all but its last byte.
QString readLikeTheProgram(HKEY key, const QString &name)
{
    QByteArray probe;
    quint32 size = 0;
    const long rc = RegQueryValueEx(key, name, nullptr, &probe, &size);
    // A missing value, or one shorter than 2 bytes (only a NUL or nothing), reads as empty.
    if ((rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) || size < 2)
        return {};
    QByteArray data;
    quint32 capacity = size;
    if (RegQueryValueEx(key, name, nullptr, &data, &capacity) != ERROR_SUCCESS)
        return {};
    // Drops the last byte whatever it is: "abc" without a NUL gives "ab".
    return valueText(data.first(size - 1));
}

QStringList subkeys(HKEY key)
{
    QStringList names;
    QString name;
    long rc = ERROR_SUCCESS;
    // Enumerates indexes from 0 until the call fails. The loop must end on ERROR_NO_MORE_ITEMS,
    // and any other error fails the test.
    for (quint32 i = 0; (rc = RegEnumKey(key, i, &name)) == ERROR_SUCCESS; ++i)
        names.append(name);
    EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
    return names;
}

QStringList valueNames(HKEY key)
{
    QStringList names;
    QString name;
    // Unlike subkeys, this stops silently on any failing call.
    for (quint32 i = 0; RegEnumValue(key, i, &name, nullptr, nullptr) == ERROR_SUCCESS; ++i)
        names.append(name);
    return names;
}

// Splits the root's file into lines so tests can check for whole lines.
QStringList fileLines(HKEY root) { return QString::fromUtf8(readFile(hiveFilePath(root))).split(QLatin1Char('\n')); }

struct ValueCase {
    QString name;
    quint32 type;
    QByteArray bytes;
    // The quoted form is used only for a single NUL-terminated text, as the cases below show.
    // Missing or extra NULs, control characters, bytes that are not UTF-8 and every other type use
    // hex(n), and a DWORD of the wrong length is written as hex(4).
    QString line; // as the registry file holds it
};

QList<ValueCase> valueCases()
{
    return {
        {"Window Width", REG_SZ, stringValue("10815"), R"("Window Width"="10815")"},
        {"Empty text", REG_SZ, raw("\0"), R"("Empty text"="")"},
        {"No terminator", REG_SZ, "abc", R"("No terminator"=hex(1):61,62,63)"},
        {"No bytes", REG_SZ, {}, R"("No bytes"=hex(1):)"},
        {"Two texts", REG_SZ, raw("a\0b\0"), R"("Two texts"=hex(1):61,00,62,00)"},
        {"Line break", REG_SZ, raw("a\r\nb\0"), R"("Line break"=hex(1):61,0d,0a,62,00)"},
        {"InDir", REG_SZ, stringValue(R"(C:\Pictures\ "best"\)"), R"("InDir"="C:\\Pictures\\ \"best\"\\")"},
        {"Western", REG_SZ, stringValue(QString::fromUtf8("Café €5")), QString::fromUtf8("\"Western\"=\"Café €5\"")},
        // Bytes of an older version: not UTF-8, so kept byte for byte.
        {"Old western", REG_SZ, raw("Caf\xe9\0"), R"("Old western"=hex(1):43,61,66,e9,00)"},
        {"Count", REG_DWORD, dword(10), R"("Count"=dword:0000000a)"},
        {"Short dword", REG_DWORD, raw("\x01\x02\x03"), R"("Short dword"=hex(4):01,02,03)"},
        {"Blob", REG_BINARY, raw("\x00\xff\x10"), R"("Blob"=hex:00,ff,10)"},
        {"List", REG_MULTI_SZ, raw("a\0b\0\0"), R"("List"=hex(7):61,00,62,00,00)"},
        {"Path", REG_EXPAND_SZ, raw("%1\0"), R"("Path"=hex(2):25,31,00)"},
        {"Nothing", REG_NONE, {}, R"("Nothing"=hex(0):)"},
        {"", REG_SZ, stringValue("default"), R"(@="default")"},
        {"@", REG_SZ, stringValue("at"), R"("@"="at")"},
        {"Odd \"name\" \\ with\ttab", REG_SZ, stringValue("x"), R"("Odd \"name\" \\ with\u0009tab"="x")"},
    };
}

// Folders the last session may have ended in.
const QStringList FolderNames = {
    "/home/ann/Pictures/",
    QString::fromUtf8("/home/ann/Äpfel öl übrig/"),
    QString::fromUtf8("/home/ann/Фотографии/"),
    QString::fromUtf8("/home/ann/写真 アルバム/"),
    QString::fromUtf8("/home/ann/Ferien 🌴/"),
};

// Names are InDir 0, InDir 1, and so on, taken from the count so far. The folders hold no quote or
// backslash, so each line is the plain text.
QList<ValueCase> folderCases()
{
    QList<ValueCase> cases;
    for (const QString &folder : FolderNames) {
        const QString name = "InDir " + QString::number(cases.size());
        cases.append({name, REG_SZ, stringValue(folder), '"' + name + "\"=\"" + folder + '"'});
    }
    return cases;
}

const QString SettingsKey = QStringLiteral("Software\\KORVIK\\Tervolo");

// Writes every value case and folder case into one key under HKEY_LOCAL_MACHINE, which is created
// if missing.
void writeValueCases()
{
    const HKEY key = createKey(HKEY_LOCAL_MACHINE, SettingsKey);
    for (const ValueCase &c : valueCases() + folderCases())
        EXPECT_EQ(RegSetValueEx(key, c.name, c.type, c.bytes), ERROR_SUCCESS) << c.name.toStdString();
    RegCloseKey(key);
}

void expectValueCases()
{
    const HKEY key = openKey(HKEY_LOCAL_MACHINE, SettingsKey, KEY_READ);
    for (const ValueCase &c : valueCases() + folderCases()) {
        SCOPED_TRACE(c.name.toStdString());
        // Starts as 99, so a query that leaves the type unset fails.
        quint32 type = 99;
        EXPECT_EQ(queryBytes(key, c.name, &type), c.bytes);
        EXPECT_EQ(type, c.type);
    }
    for (qsizetype i = 0; i < FolderNames.size(); ++i)
        EXPECT_EQ(readLikeTheProgram(key, "InDir " + QString::number(i)), FolderNames.at(i));
    RegCloseKey(key);
}

TEST_F(Registry, ValuesKeepTheirTypeAndExactBytes)
{
    writeValueCases();
    expectValueCases();
    const QStringList lines = fileLines(HKEY_LOCAL_MACHINE);
    // The header keeps the spelling the key was created with.
    EXPECT_TRUE(lines.contains("[HKEY_LOCAL_MACHINE\\Software\\KORVIK\\Tervolo]"));
    for (const ValueCase &c : valueCases() + folderCases())
        EXPECT_TRUE(lines.contains(c.line)) << c.line.toStdString();
    // A REG_SZ written with its NUL counts it; one written without is not shortened.
    const HKEY key = openKey(HKEY_LOCAL_MACHINE, SettingsKey, KEY_READ);
    quint32 size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Window Width", nullptr, nullptr, &size), ERROR_SUCCESS);
    // "10815" is 5 characters plus its NUL.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueEx(key, "No terminator", nullptr, nullptr, &size), ERROR_SUCCESS);
    // Written without a NUL, the size stays at its 3 bytes.
    EXPECT_EQ(size, 3u);
}

TEST_F(Registry, ValuesSurviveARestart)
{
    writeValueCases();
    // The child is a new process with empty memory, so it must find every value in the file. It
    // then writes one value that the parent must see.
    auto child = test::startChild("RegistryChild.ReadsWhatTheParentWrote");
    test::expectChildPassed(*child);
    const HKEY key = openKey(HKEY_LOCAL_MACHINE, SettingsKey, KEY_READ);
    EXPECT_EQ(readLikeTheProgram(key, "From the child"), "written in another process");
}

TEST_F(RegistryChild, ReadsWhatTheParentWrote)
{
    // Only a child started with the parent's config home runs this test.
    if (!test::adoptParentConfigHome())
        GTEST_SKIP() << "runs as the second process of ValuesSurviveARestart";
    expectValueCases();
    const HKEY key = openKey(HKEY_LOCAL_MACHINE, SettingsKey, KEY_WRITE);
    EXPECT_EQ(RegSetValueEx(key, "From the child", REG_SZ, stringValue("written in another process")), ERROR_SUCCESS);
}

TEST_F(Registry, QuerySizesFollowWin32)
{
    const HKEY key = createKey(HKEY_LOCAL_MACHINE, SettingsKey);
    const QByteArray text = stringValue("Tervolo");
    ASSERT_EQ(RegSetValueEx(key, "Text", REG_SZ, text), ERROR_SUCCESS);

    quint32 type = 99;
    quint32 size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Text", &type, nullptr, &size), ERROR_SUCCESS);
    // "Tervolo" is 7 characters plus its NUL, so 8.
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, REG_SZ);

    struct Case {
        quint32 capacity;
        long result;
        quint32 size;
    };
    // A capacity below 8 gives ERROR_MORE_DATA with size set to 8 and the buffer untouched. Any
    // larger capacity succeeds and reports the real 8, not the capacity.
    for (const Case &c : {Case{0, ERROR_MORE_DATA, 8}, Case{7, ERROR_MORE_DATA, 8}, Case{8, ERROR_SUCCESS, 8},
                          Case{255, ERROR_SUCCESS, 8}}) {
        SCOPED_TRACE(c.capacity);
        QByteArray data("untouched");
        size = c.capacity;
        EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, &data, &size), c.result);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(data, c.result == ERROR_SUCCESS ? text : QByteArray("untouched"));
    }
    QByteArray data;
    // A buffer without a size is refused. With neither buffer nor size, the query only checks that
    // the value exists.
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, &data, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(Registry, TheProgramsWayOfReadingGetsTheWholeText)
{
    const HKEY key = createKey(HKEY_LOCAL_MACHINE, SettingsKey);
    const QString longText(300, QLatin1Char('w'));
    const std::pair<QByteArray, QString> cases[] = {
        {stringValue("x"), "x"},
        {stringValue(""), ""},
        {stringValue("C:\\Pictures\\"), "C:\\Pictures\\"},
        {stringValue(longText), longText},
        {raw("Caf\xe9\0"), QString::fromUtf8("Café")},
        {"abc", "ab"}, // without its NUL the last character is lost, as before
    };
    for (const auto &[bytes, expected] : cases) {
        ASSERT_EQ(RegSetValueEx(key, "Value", REG_SZ, bytes), ERROR_SUCCESS);
        EXPECT_EQ(readLikeTheProgram(key, "Value"), expected);
    }
    EXPECT_EQ(readLikeTheProgram(key, "Missing"), "");
}

TEST_F(Registry, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    const HKEY first = createKey(HKEY_LOCAL_MACHINE, SettingsKey);
    HKEY second = 0;
    bool created = true;
    // The trailing backslash is accepted, and created stays false because the key already exists
    // under another spelling.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\korvik\\TERVOLO\\", KEY_ALL_ACCESS, &second, &created),
              ERROR_SUCCESS);
    EXPECT_FALSE(created);
    ASSERT_EQ(RegSetValueEx(first, "Window Width", REG_SZ, stringValue("1")), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(second, "WINDOW WIDTH", REG_SZ, stringValue("2")), ERROR_SUCCESS);
    // The write made through the upper-case name replaced the value, and the value keeps its first
    // spelling.
    EXPECT_EQ(queryBytes(first, "window width"), stringValue("2"));
    EXPECT_EQ(valueNames(first), QStringList{"Window Width"});

    HKEY umlaut = 0;
    // The folding of case reaches beyond ASCII: Ä and ä name the same key.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf8("software\\Korvik\\Ärger"), KEY_ALL_ACCESS, &umlaut,
                             &created),
              ERROR_SUCCESS);
    EXPECT_TRUE(created);
    openKey(HKEY_LOCAL_MACHINE, QString::fromUtf8("SOFTWARE\\KORVIK\\ärger"));
    // Subkeys come in the order of their case-folded names.
    EXPECT_EQ(subkeys(openKey(HKEY_LOCAL_MACHINE, "software\\korvik")),
              (QStringList{"Tervolo", QString::fromUtf8("Ärger")}));
    // Software and KORVIK keep the spelling from createKey(SettingsKey), even though this path
    // spelled them differently.
    EXPECT_TRUE(
        fileLines(HKEY_LOCAL_MACHINE).contains(QString::fromUtf8("[HKEY_LOCAL_MACHINE\\Software\\KORVIK\\Ärger]")));
}

TEST_F(Registry, EveryCallChecksTheHandlesAccessMask)
{
    using Call = std::function<long(HKEY)>;
    // Each call does exactly one operation, with null outputs wherever the API allows them.
    const Call query = [](HKEY k) { return RegQueryValueEx(k, "V", nullptr, nullptr, nullptr); };
    const Call set = [](HKEY k) { return RegSetValueEx(k, "W", REG_SZ, stringValue("w")); };
    const Call deleteValue = [](HKEY k) { return RegDeleteValue(k, "V"); };
    const Call create = [](HKEY k) {
        HKEY sub = 0;
        return RegCreateKeyEx(k, "New", KEY_ALL_ACCESS, &sub);
    };
    const Call deleteSub = [](HKEY k) { return RegDeleteKey(k, "Sub"); };
    // An empty subkey name deletes the key the handle refers to.
    const Call deleteOwn = [](HKEY k) { return RegDeleteKey(k, ""); };
    const Call enumKey = [](HKEY k) { return RegEnumKey(k, 0, nullptr); };
    const Call enumValue = [](HKEY k) { return RegEnumValue(k, 0, nullptr, nullptr, nullptr); };
    const Call info = [](HKEY k) { return RegQueryInfoKey(k, nullptr, nullptr); };
    const Call legacyQuery = [](HKEY k) { return RegQueryValue(k, "", nullptr); };

    struct Case {
        const char *what;
        quint32 access;
        Call call;
        long result;
    };
    const Case cases[] = {
        {"read: query", KEY_READ, query, ERROR_SUCCESS},
        {"read: set", KEY_READ, set, ERROR_ACCESS_DENIED},
        {"read: delete value", KEY_READ, deleteValue, ERROR_ACCESS_DENIED},
        {"read: create", KEY_READ, create, ERROR_ACCESS_DENIED},
        {"read: delete subkey", KEY_READ, deleteSub, ERROR_ACCESS_DENIED},
        {"read: delete itself", KEY_READ, deleteOwn, ERROR_ACCESS_DENIED},
        {"read: enumerate keys", KEY_READ, enumKey, ERROR_SUCCESS},
        {"read: enumerate values", KEY_READ, enumValue, ERROR_SUCCESS},
        {"read: info", KEY_READ, info, ERROR_SUCCESS},
        {"read: default value", KEY_READ, legacyQuery, ERROR_SUCCESS},
        {"write: query", KEY_WRITE, query, ERROR_ACCESS_DENIED},
        {"write: enumerate keys", KEY_WRITE, enumKey, ERROR_ACCESS_DENIED},
        {"write: info", KEY_WRITE, info, ERROR_ACCESS_DENIED},
        {"write: delete itself", KEY_WRITE, deleteOwn, ERROR_ACCESS_DENIED},
        {"write: set", KEY_WRITE, set, ERROR_SUCCESS},
        {"write: delete value", KEY_WRITE, deleteValue, ERROR_SUCCESS},
        {"write: create", KEY_WRITE, create, ERROR_SUCCESS},
        {"write: delete subkey", KEY_WRITE, deleteSub, ERROR_SUCCESS},
        {"query only: enumerate keys", KEY_QUERY_VALUE, enumKey, ERROR_ACCESS_DENIED},
        {"enumerate only: query", KEY_ENUMERATE_SUB_KEYS, query, ERROR_ACCESS_DENIED},
        {"set only: create", KEY_SET_VALUE, create, ERROR_ACCESS_DENIED},
        {"create only: set", KEY_CREATE_SUB_KEY, set, ERROR_ACCESS_DENIED},
        {"no rights: query", 0, query, ERROR_ACCESS_DENIED},
        {"all: delete itself with a subkey", KEY_ALL_ACCESS, deleteOwn, ERROR_ACCESS_DENIED},
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets its own fresh key holding value V and subkey Sub, so no row sees another
        // row's changes.
        const QString path = QStringLiteral("Software\\Access\\%1").arg(++row);
        const HKEY prepared = createKey(HKEY_LOCAL_MACHINE, path);
        ASSERT_EQ(RegSetValueEx(prepared, "V", REG_SZ, stringValue("v")), ERROR_SUCCESS);
        createKey(prepared, "Sub");
        // Only this handle has the row's access mask. The prepared handle keeps full access for
        // the check below.
        EXPECT_EQ(c.call(openKey(HKEY_LOCAL_MACHINE, path, c.access)), c.result);
        if (c.result == ERROR_ACCESS_DENIED) {
            quint32 keys = 0;
            quint32 values = 0;
            // A denied call must leave exactly the one subkey and one value.
            ASSERT_EQ(RegQueryInfoKey(prepared, &keys, &values), ERROR_SUCCESS);
            EXPECT_EQ(keys, 1u);
            EXPECT_EQ(values, 1u);
        }
    }
    // Deleting its own key needs the delete right, which only full access has.
    const HKEY leaf = createKey(HKEY_LOCAL_MACHINE, "Software\\Access\\Leaf");
    EXPECT_EQ(deleteOwn(openKey(HKEY_LOCAL_MACHINE, "Software\\Access\\Leaf", KEY_ALL_ACCESS)), ERROR_SUCCESS);
    // The handle from createKey stays open after another handle deleted its key.
    EXPECT_EQ(query(leaf), ERROR_KEY_DELETED);
}

TEST_F(Registry, BadHandlesAndArgumentsAreRefused)
{
    const HKEY key = createKey(HKEY_LOCAL_MACHINE, SettingsKey);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The closed handle counts as bad, just like the listed numbers.
    for (const HKEY bad : {HKEY(0), HKEY(0x12345678), key, HKEY(0x80000005)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RegSetValueEx(bad, "x", REG_SZ, stringValue("x")), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueEx(bad, "x", nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumKey(bad, 0, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
        HKEY sub = 0;
        EXPECT_EQ(RegOpenKeyEx(bad, "", KEY_READ, &sub), ERROR_INVALID_HANDLE);
    }
    // The predefined roots are never closed.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // The root still works after the close above.
    openKey(HKEY_LOCAL_MACHINE, SettingsKey);

    // A leading backslash or an empty part gives a bad path. A part of 256 characters, or a line
    // break, is invalid, while 255 characters are accepted below.
    const std::pair<QString, long> paths[] = {
        {"\\Software", ERROR_BAD_PATHNAME},
        {"Software\\\\KORVIK", ERROR_BAD_PATHNAME},
        {QString(256, QLatin1Char('k')), ERROR_INVALID_PARAMETER},
        {"Soft\nware", ERROR_INVALID_PARAMETER},
    };
    for (const auto &[path, result] : paths) {
        HKEY sub = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS, &sub), result) << path.toStdString();
        // A failed create leaves the handle at 0.
        EXPECT_EQ(sub, 0u);
    }
    createKey(HKEY_LOCAL_MACHINE, QString(255, QLatin1Char('k')));
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_ALL_ACCESS, nullptr), ERROR_INVALID_PARAMETER);
    // Set to 1 first, so the check shows that a failed open clears it.
    HKEY missing = 1;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Missing", KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, 0u);
}

TEST_F(Registry, AssociationKeysAreRemovedLeafFirst)
{
    for (const char *path : {"Tervolo.Bitmap\\shell\\open\\command", "Tervolo.Bitmap\\DefaultIcon"}) {
        const HKEY key = createKey(HKEY_CLASSES_ROOT, path);
        ASSERT_EQ(RegSetValueEx(key, "", REG_SZ, stringValue("x")), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Opened before the deletions and with another spelling, this handle is used again at the end.
    const HKEY command = openKey(HKEY_CLASSES_ROOT, "TERVOLO.BITMAP\\Shell\\Open\\Command");
    // Windows NT refuses a key that still has subkeys.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Tervolo.Bitmap"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Tervolo.Bitmap\\shell"), ERROR_ACCESS_DENIED);

    // Deleting from the leaf up succeeds at each step. A path that is missing, or deleted already,
    // gives ERROR_FILE_NOT_FOUND.
    const std::pair<const char *, long> steps[] = {
        {"Tervolo.Bitmap\\shell\\Open\\command", ERROR_SUCCESS},
        {"Tervolo.Bitmap\\shell\\Open", ERROR_SUCCESS},
        {"Tervolo.Bitmap\\shell\\Edit\\command", ERROR_FILE_NOT_FOUND},
        {"Tervolo.Bitmap\\shell\\Edit", ERROR_FILE_NOT_FOUND},
        {"Tervolo.Bitmap\\shell", ERROR_SUCCESS},
        {"Tervolo.Bitmap\\DefaultIcon", ERROR_SUCCESS},
        {"Tervolo.Bitmap", ERROR_SUCCESS},
        {"Tervolo.Bitmap", ERROR_FILE_NOT_FOUND},
    };
    for (const auto &[path, result] : steps)
        EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, path), result) << path;
    EXPECT_EQ(subkeys(HKEY_CLASSES_ROOT), QStringList());
    // The root itself cannot be deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);

    // A handle to a deleted key stays dead, also once the key is created again.
    createKey(HKEY_CLASSES_ROOT, "Tervolo.Bitmap\\shell\\open\\command");
    EXPECT_EQ(RegQueryValueEx(command, "", nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueEx(command, "", REG_SZ, stringValue("y")), ERROR_KEY_DELETED);
    HKEY sub = 0;
    EXPECT_EQ(RegCreateKeyEx(command, "x", KEY_ALL_ACCESS, &sub), ERROR_KEY_DELETED);
    // Closing a dead handle still succeeds.
    EXPECT_EQ(RegCloseKey(command), ERROR_SUCCESS);
}

TEST_F(Registry, AKeyDeletedByAnotherProcessIsNotWrittenBackToLife)
{
    const HKEY key = createKey(HKEY_LOCAL_MACHINE, "Software\\Gone");
    ASSERT_EQ(RegSetValueEx(key, "a", REG_SZ, stringValue("a")), ERROR_SUCCESS);
    // Rewriting the file without Software\Gone stands in for another process deleting the key. The
    // next write through the old handle must fail rather than recreate the key.
    writeFile(hiveFilePath(HKEY_LOCAL_MACHINE), "Tervolo Registry Version 1\n\n[HKEY_LOCAL_MACHINE\\Software]\n");
    EXPECT_EQ(RegSetValueEx(key, "b", REG_SZ, stringValue("b")), ERROR_KEY_DELETED);
    EXPECT_EQ(subkeys(openKey(HKEY_LOCAL_MACHINE, "Software")), QStringList());
}

TEST_F(Registry, EnumerationOrderIsStable)
{
    const HKEY parent = createKey(HKEY_LOCAL_MACHINE, "Software\\Order");
    for (const char *name : {"beta", "Alpha", "gamma", "_under", "Zeta", "delta"})
        createKey(parent, name);
    for (const char *name : {"z", "a", "m"})
        ASSERT_EQ(RegSetValueEx(parent, name, REG_SZ, stringValue(name)), ERROR_SUCCESS);

    // Subkeys come sorted without regard to case, with "_" before letters. Values keep the order
    // they were written in.
    const QStringList keyOrder{"_under", "Alpha", "beta", "delta", "gamma", "Zeta"};
    EXPECT_EQ(subkeys(parent), keyOrder);
    EXPECT_EQ(valueNames(parent), (QStringList{"z", "a", "m"}));
    quint32 keys = 0;
    quint32 values = 0;
    ASSERT_EQ(RegQueryInfoKey(parent, &keys, &values), ERROR_SUCCESS);
    EXPECT_EQ(keys, 6u);
    EXPECT_EQ(values, 3u);

    // Changing a value keeps its place; a value written anew goes last.
    ASSERT_EQ(RegSetValueEx(parent, "A", REG_DWORD, dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(parent, "z"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(parent, "z"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegSetValueEx(parent, "z", REG_SZ, stringValue("z")), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(parent), (QStringList{"a", "m", "z"}));
    EXPECT_EQ(subkeys(parent), keyOrder);
}

TEST_F(Registry, AppPathsAreListedWithTheirDefaultValues)
{
    const QString appPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
    const HKEY editor = createKey(HKEY_LOCAL_MACHINE, appPaths + "\\gimp.exe");
    ASSERT_EQ(RegSetValueEx(editor, "", REG_SZ, stringValue("/usr/bin/gimp")), ERROR_SUCCESS);
    createKey(HKEY_LOCAL_MACHINE, appPaths + "\\empty.exe");

    const HKEY list = openKey(HKEY_LOCAL_MACHINE, appPaths, KEY_READ);
    quint32 count = 0;
    ASSERT_EQ(RegQueryInfoKey(list, &count, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(count, 2u);
    // Preset, so a call that leaves the text untouched fails. A subkey with no default value gives
    // empty text and success.
    QString text = "stale";
    EXPECT_EQ(RegQueryValue(list, "GIMP.EXE", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "/usr/bin/gimp");
    EXPECT_EQ(RegQueryValue(list, "empty.exe", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "");
    EXPECT_EQ(RegQueryValue(list, "missing.exe", &text), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ReadsAHandWrittenFile)
{
    writeFile(hiveFilePath(HKEY_CLASSES_ROOT), readFile(test::dataPath("registry/HKEY_CLASSES_ROOT.reg")));
    QString text;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".BMP", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "Tervolo.Bitmap");
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Tervolo.Bitmap\\shell\\open\\command", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "C:\\TERVOLO\\TERVIX.EXE \"%1\"");
    // Subkeys come in sorted order, not in the order of the file.
    EXPECT_EQ(subkeys(openKey(HKEY_CLASSES_ROOT, "tervolo.bitmap")), (QStringList{"DefaultIcon", "shell"}));
    const HKEY icon = openKey(HKEY_CLASSES_ROOT, "Tervolo.Bitmap\\DefaultIcon", KEY_READ);
    quint32 type = 0;
    EXPECT_EQ(queryBytes(icon, "", &type), "%1");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(queryBytes(icon, "FLAGS", &type), dword(42)); // the later line wins
    // Names keep the spelling and order of their first line, and a later line for the same name
    // replaces only the data.
    EXPECT_EQ(valueNames(icon), (QStringList{"", "Flags", "Data", "Strings"}));
    EXPECT_EQ(queryBytes(icon, "Data"), raw("\xde\xad\xbe\xef"));
    EXPECT_EQ(queryBytes(icon, "Strings", &type), raw("a\0\0"));
    EXPECT_EQ(type, REG_MULTI_SZ);
}

TEST_F(Registry, ACorruptFileReadsAsEmptyAndIsKeptAside)
{
    const QStringList fixtures = QDir(test::dataPath("broken")).entryList({"registry-*.reg"});
    // Each broken fixture gets its own home, so each damaged file is checked alone.
    ASSERT_GE(fixtures.size(), 8);
    for (const QString &fixture : fixtures) {
        SCOPED_TRACE(fixture.toStdString());
        QTemporaryDir caseHome;
        useConfigHome(caseHome.path());
        const QByteArray broken = readFile(test::dataPath("broken/" + fixture));
        const QString file = hiveFilePath(HKEY_LOCAL_MACHINE);
        writeFile(file, broken);

        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegEnumKey(HKEY_LOCAL_MACHINE, 0, nullptr), ERROR_NO_MORE_ITEMS);
        EXPECT_EQ(RegEnumValue(HKEY_LOCAL_MACHINE, 0, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
        EXPECT_EQ(readFile(file), broken); // reading never changes the file

        key = createKey(HKEY_LOCAL_MACHINE, SettingsKey);
        ASSERT_EQ(RegSetValueEx(key, "InDir", REG_SZ, stringValue("/pictures/")), ERROR_SUCCESS);
        // The first write moves the damaged file aside to .corrupt and starts a fresh file.
        EXPECT_EQ(readFile(file + ".corrupt"), broken);
        EXPECT_EQ(readLikeTheProgram(key, "InDir"), "/pictures/");
        EXPECT_EQ(subkeys(HKEY_LOCAL_MACHINE), QStringList{"Software"});
        RegCloseKey(key);
    }
    // A second damage never replaces the copy kept of the first.
    useConfigHome(home.path());
    const QString file = hiveFilePath(HKEY_LOCAL_MACHINE);
    writeFile(file, "damaged once");
    createKey(HKEY_LOCAL_MACHINE, "Software\\Once");
    writeFile(file, "damaged again");
    createKey(HKEY_LOCAL_MACHINE, "Software\\Again");
    EXPECT_EQ(readFile(file + ".corrupt"), "damaged once");
    EXPECT_EQ(readFile(file + ".corrupt.1"), "damaged again");
    // Once was lost along with the file that was damaged the second time.
    EXPECT_EQ(subkeys(openKey(HKEY_LOCAL_MACHINE, "Software")), QStringList{"Again"});
}

struct GeneratedFile {
    const char *what;
    int depth;      // keys on the path below the root
    int nameLength; // of each of them
    int values;     // in the last key
    bool valid;
};

// depth copies of a name of nameLength 'k's, joined by backslashes: depth 2 with nameLength 3
// gives kkk\kkk.
QString generatedPath(const GeneratedFile &c)
{
    return QStringList(c.depth, QString(c.nameLength, QLatin1Char('k'))).join(QLatin1Char('\\'));
}

QByteArray generatedFile(const GeneratedFile &c)
{
    // A file with one header line for the deepest key, which creates every key above it, followed
    // by values v0, v1, ... each set to dword 1.
    QByteArray out = "Tervolo Registry Version 1\n\n[HKEY_LOCAL_MACHINE\\" + generatedPath(c).toUtf8() + "]\n";
    for (int i = 0; i < c.values; ++i)
        out += "\"v" + QByteArray::number(i) + "\"=dword:00000001\n";
    return out;
}

// Each read and write below steps through the path and the values a few
// times: a reader that searched the values read so far for every new one, or
// walked the path from the root for every key on it, would look at
// 5,000,000,000 values or 131,000 keys.
TEST_F(Registry, FilesBeyondTheLimitsOfTheRegistryAreKeptAsideAndAllReadInProportionToTheirLength)
{
    // The limits shown here: 512 keys deep and names of 255 characters are valid, while 513 deep
    // or a name of 256 characters is not.
    const GeneratedFile cases[] = {
        {"512 keys deep, names of 255 characters", 512, 255, 1, true},
        {"100,000 values in one key", 1, 8, 100000, true},
        {"513 keys deep", 513, 1, 1, false},
        {"16,000 keys deep", 16000, 1, 1, false},
        {"a name of 256 characters", 1, 256, 1, false},
    };
    for (const GeneratedFile &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseHome;
        useConfigHome(caseHome.path());
        const QString file = hiveFilePath(HKEY_LOCAL_MACHINE);
        const QByteArray bytes = generatedFile(c);
        writeFile(file, bytes);
        // namesLookedAt counts name comparisons, so the difference below measures the work of
        // these reads and writes.
        const qint64 before = namesLookedAt();

        // A valid file has one subkey under the root, while an invalid one reads as empty.
        EXPECT_EQ(RegEnumKey(HKEY_LOCAL_MACHINE, 0, nullptr), c.valid ? ERROR_SUCCESS : ERROR_NO_MORE_ITEMS);
        // Writing to the root is enough to move an invalid file aside.
        ASSERT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, "Later", REG_SZ, stringValue("written")), ERROR_SUCCESS);
        EXPECT_EQ(QFile::exists(file + ".corrupt"), !c.valid);
        if (c.valid) {
            const HKEY key = openKey(HKEY_LOCAL_MACHINE, generatedPath(c));
            ASSERT_EQ(RegSetValueEx(key, "Last", REG_SZ, stringValue("one more")), ERROR_SUCCESS);
            quint32 values = 0;
            ASSERT_EQ(RegQueryInfoKey(key, nullptr, &values), ERROR_SUCCESS);
            EXPECT_EQ(values, quint32(c.values) + 1);
            // Rewritten, the file keeps about its size.
            EXPECT_LT(QFileInfo(file).size(), 2 * bytes.size());
        } else {
            EXPECT_EQ(readFile(file + ".corrupt"), bytes);
            EXPECT_EQ(subkeys(HKEY_LOCAL_MACHINE), QStringList());
        }
        // At most 20 names per key on the path and per value: for 100,000 values in one key, that
        // is 2,000,020.
        EXPECT_LE(namesLookedAt() - before, 20 * (c.depth + c.values));
    }
}

// A key the file could not hold would cost every setting at the next read.
TEST_F(Registry, KeysAreCreatedUpToTheDepthThatTheFileHolds)
{
    const QString half = QStringList(256, "k").join('\\');
    // half is 256 keys named k.
    const HKEY middle = createKey(HKEY_LOCAL_MACHINE, half);
    HKEY key = 0;
    // half + half + k is 513 keys deep.
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, half + "\\" + half + "\\k", KEY_ALL_ACCESS, &key),
              ERROR_INVALID_PARAMETER);
    // Depth counts from the root, not from the handle: 256 + 257 is 513, so this is refused too.
    EXPECT_EQ(RegCreateKeyEx(middle, half + "\\k", KEY_ALL_ACCESS, &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key, 0u);
    // 256 + 256 = 512, which is still accepted.
    const HKEY deepest = createKey(middle, half);
    ASSERT_EQ(RegSetValueEx(deepest, "InDir", REG_SZ, stringValue("/deep/")), ERROR_SUCCESS);
    EXPECT_EQ(readLikeTheProgram(openKey(HKEY_LOCAL_MACHINE, half + "\\" + half, KEY_READ), "InDir"), "/deep/");
    // A file holding 512 keys reads back valid, so nothing is moved aside.
    EXPECT_FALSE(QFile::exists(hiveFilePath(HKEY_LOCAL_MACHINE) + ".corrupt"));
}

TEST_F(Registry, FilesThatCannotBeReadOrWrittenAreReportedAndKept)
{
    // A settings folder under a regular file can never be made.
    writeFile(home.path() + "/blocker", "x");
    useConfigHome(home.path() + "/blocker/config");
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_ALL_ACCESS, &key), ERROR_CANTWRITE);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Even a value written straight to a root fails in the same way.
    EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "x", REG_SZ, stringValue("x")), ERROR_CANTWRITE);

    // A registry file that cannot be read reads as empty and is never replaced.
    useConfigHome(home.path());
    const QString file = hiveFilePath(HKEY_LOCAL_MACHINE);
    // Writing a file inside the root's file path makes that path a folder.
    writeFile(file + "/inside", "kept");
    EXPECT_EQ(RegEnumKey(HKEY_LOCAL_MACHINE, 0, nullptr), ERROR_NO_MORE_ITEMS);
    // A file that cannot be read is never replaced, so a create fails with ERROR_CANTREAD instead
    // of moving the file aside.
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_ALL_ACCESS, &key), ERROR_CANTREAD);
    EXPECT_EQ(readFile(file + "/inside"), "kept");
}

constexpr int RaceWrites = 100;

// The children are RegistryChild.WritesItsShare, one writing the A names and one the B names.
TEST_F(Registry, TwoProcessesWritingAtOnceKeepBothSets)
{
    test::raceTwoChildren("RegistryChild.WritesItsShare");

    const HKEY race = openKey(HKEY_LOCAL_MACHINE, "Software\\Race", KEY_READ);
    quint32 keys = 0;
    quint32 values = 0;
    ASSERT_EQ(RegQueryInfoKey(race, &keys, &values), ERROR_SUCCESS);
    // One subkey per child, named A and B, with both children's values in Software\Race.
    EXPECT_EQ(keys, 2u);
    EXPECT_EQ(values, 2u * RaceWrites);
    for (const QString share : {"A", "B"}) {
        for (int i = 0; i < RaceWrites; ++i) {
            const QString name = share + QString::number(i);
            EXPECT_EQ(readLikeTheProgram(race, name), "value " + name);
        }
        EXPECT_EQ(readLikeTheProgram(openKey(race, share, KEY_READ), "Last"), "done");
    }
    // Overlapping saves must never leave a file that reads as damaged.
    EXPECT_FALSE(QFile::exists(hiveFilePath(HKEY_LOCAL_MACHINE) + ".corrupt"));
}

TEST_F(RegistryChild, WritesItsShare)
{
    const QString share = qEnvironmentVariable("TERVOLO_RACE_SHARE");
    if (!test::adoptParentConfigHome() || share.isEmpty())
        GTEST_SKIP() << "runs as one of the writers of TwoProcessesWritingAtOnceKeepBothSets";
    test::reportReadyAndWaitForGo();
    // Both children create the same key, and whichever comes second must open it without error.
    const HKEY race = createKey(HKEY_LOCAL_MACHINE, "Software\\Race");
    for (int i = 0; i < RaceWrites; ++i) {
        const QString name = share + QString::number(i);
        ASSERT_EQ(RegSetValueEx(race, name, REG_SZ, stringValue("value " + name)), ERROR_SUCCESS);
    }
    // Creating a subkey after all the values shows that key changes and value changes from both
    // processes survive together.
    const HKEY own = createKey(race, share);
    ASSERT_EQ(RegSetValueEx(own, "Last", REG_SZ, stringValue("done")), ERROR_SUCCESS);
}

} // namespace
} // namespace tervolo::registry
