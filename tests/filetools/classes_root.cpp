/*
 * Test helpers over HKEY_CLASSES_ROOT: setClassesDefault writes a key's default string, creating
 * the key first, and classesRootDump renders a key tree as text so tests can compare it exactly.
 */
#include "classes_root.h"

#include "libs/settings/registry.h"

#include <gtest/gtest.h>

namespace tervolo::test {

using namespace registry;

void setClassesDefault(const QString &subKey, const QString &text)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QString(), REG_SZ, stringValue(text)), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Prints "[path]", then each value as name=text with the default as "@" and NULs as "\0", then
// recurses into subkeys by full path. The root, with an empty path, gets no header, and a key that
// cannot be opened gives one "(cannot open ...)" line. For example, .jpg with default Qorvel_JPG
// prints "[.jpg]" then "@=Qorvel_JPG\0".
QString classesRootDump(const QString &path)
{
    QString text;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, KEY_READ, &key) != ERROR_SUCCESS)
        return QStringLiteral("(cannot open ") + path + QStringLiteral(")\n");
    if (!path.isEmpty())
        text += QLatin1Char('[') + path + QStringLiteral("]\n");
    QString name;
    quint32 type = 0;
    QByteArray data;
    for (quint32 i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i) {
        text += (name.isEmpty() ? QStringLiteral("@") : name) + QStringLiteral("=")
            + valueText(data).replace(QLatin1Char('\0'), QStringLiteral("\\0")) + QLatin1Char('\n');
    }
    for (quint32 i = 0; RegEnumKey(key, i, &name) == ERROR_SUCCESS; ++i)
        text += classesRootDump(path.isEmpty() ? name : path + QLatin1Char('\\') + name);
    RegCloseKey(key);
    return text;
}

} // namespace tervolo::test
