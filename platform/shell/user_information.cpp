/*
 * Reads the current user's full name from the password database and finds a system information
 * program on PATH. userFullName fetches the password entry and passes its GECOS field to
 * fullNameFromGecos. findSystemInformationProgram tries the names from systemInformationPrograms
 * in order.
 */
#include "platform/shell/user_information.h"

#include <QStandardPaths>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tervolo {

// Only the text before the first comma counts. For example, GECOS "& Example,Room 4" with login
// "sam" gives "Sam Example". When the first part is empty, the login is returned.
QString fullNameFromGecos(const QString &gecos, const QString &login)
{
    QString name = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    if (name.contains(QLatin1Char('&'))) {
        QString capitalised = login;
        if (!capitalised.isEmpty())
            capitalised[0] = capitalised.at(0).toUpper();
        name.replace(QLatin1Char('&'), capitalised);
    }
    return name.isEmpty() ? login : name;
}

QString userFullName()
{
    // sysconf may return -1 when it knows no limit, and then 16384 bytes are used. ERANGE doubles
    // the buffer and tries again. Any other error ends the loop with found left null.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return {};
    return fullNameFromGecos(QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : ""),
                             QString::fromLocal8Bit(found->pw_name));
}

QStringList systemInformationPrograms()
{
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor")};
}

QString findSystemInformationProgram()
{
    for (const QString &name : systemInformationPrograms()) {
        QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace tervolo
