/*
 * Supplies the About window's version text and owner name, and finds and starts the
 * system-information program, using registry lookups. readValue opens a key for reading, queries
 * one value within a byte limit and closes the key. GetKeyValue turns those bytes into text, and
 * systemInformationProgram tries two registry places before a search.
 */
#include "filetools/about_info.h"

#include "libs/settings/registry.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/launcher.h"
#include "platform/shell/user_information.h"

#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace tervolo {
namespace {

using namespace registry;

// One registry value as read: its type code and its bytes, REG_NONE until a query fills it.
struct RawValue {
    quint32 type = REG_NONE;
    QByteArray data;
};

// A value of at most `capacity` bytes; the key is opened for reading only,
// which is all these lookups need.
std::optional<RawValue> readValue(HKEY root, const QString &keyName, const QString &valueName, quint32 capacity)
{
    HKEY key = 0;
    if (RegOpenKeyEx(root, keyName, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    quint32 size = capacity;
    const long rc = RegQueryValueEx(key, valueName, &value.type, &value.data, &size);
    // The key is closed before the result is checked, so it is released on success and on failure.
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

QString textWithoutNul(QByteArray data)
{
    // Only one trailing NUL is removed, so data ending in two NULs keeps the second.
    if (data.endsWith('\0'))
        data.chop(1);
    return valueText(data);
}

} // namespace

QString versionLabel()
{
    return QStringLiteral("Version: %1.%2.%3")
        .arg(TERVOLO_VERSION_MAJOR)
        .arg(TERVOLO_VERSION_MINOR)
        .arg(TERVOLO_VERSION_PATCH);
}

QString registeredOwner(int platformId)
{
    const QString key = platformId == 1 ? QStringLiteral("SOFTWARE\\Microsoft\\windows\\CurrentVersion")
                                        : QStringLiteral("SOFTWARE\\Microsoft\\windows nt\\CurrentVersion");
    if (const auto value = readValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("RegisteredOwner"), 255)) {
        // An owner value that is empty once the NUL is dropped falls through to the user's full
        // name, as a missing one does.
        QString owner = textWithoutNul(value->data);
        if (!owner.isEmpty())
            return owner;
    }
    return userFullName();
}

bool GetKeyValue(HKEY root, const QString &keyName, const QString &valueName, QString &text)
{
    const auto value = readValue(root, keyName, valueName, 1024);
    if (!value) {
        text.clear();
        return false;
    }
    if (value->type == REG_SZ) {
        text = textWithoutNul(value->data);
    } else if (value->type == REG_DWORD) {
        // A shorter payload is padded with zero bytes to four, so the two bytes 0x10 0x00 read as
        // 16.
        QByteArray bytes = value->data.left(4);
        bytes.append(4 - bytes.size(), '\0');
        text = QString::number(qFromLittleEndian<quint32>(bytes.constData()));
    }
    return true;
}

QString systemInformationProgram()
{
    QString text;
    // An empty PATH counts as not found and moves on to the second location.
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), text)
        && !text.isEmpty())
        return text;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), text)) {
        QString program = text + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo(program).isFile())
            return program;
    }
    return findSystemInformationProgram();
}

bool StartSysInfo(const std::function<bool(const QString &)> &start)
{
    const QString program = systemInformationProgram();
    // Nothing is started when no program was found; a given start function replaces startProgram.
    const bool started = !program.isEmpty() && (start ? start(program) : startProgram(program, QStringList()));
    if (!started)
        MsgBox(QStringLiteral("System information is unavailable at this time"), vbOKOnly, QStringLiteral("Error"));
    return started;
}

} // namespace tervolo
