#pragma once

#include <QString>
#include <QStringList>

namespace tervolo {

// The full name in a password entry's GECOS field: its first comma-separated
// part, "&" standing for the login name with a capital first letter; the
// login name itself when that part is empty.
QString fullNameFromGecos(const QString &gecos, const QString &login);
// The user's full name from the password database; "" when there is no entry.
QString userFullName();

// Programs that show the system's hardware and software, in the order they
// are tried: the hardinfo programs first, since like the old system tool they
// report on every part of the machine on any desktop (hardinfo2 is the kept
// successor); then KDE's information centre; then GNOME's system monitor,
// which shows less but is often the only one present.
QStringList systemInformationPrograms();
// The first of them found on PATH, as a full path; "" when none is there.
QString findSystemInformationProgram();

} // namespace tervolo
