#pragma once

#include "libs/settings/registry_types.h"

#include <QString>

#include <functional>

namespace tervolo {

// The texts and the system-information program of the About window (Form7).
//
// How the window uses them:
//   - load: Label2 = versionLabel(), Label3 = registeredOwner().
//   - "&SYSTEM INFO...": StartSysInfo(); the window stays open either way.

// "Version: 6.0.0": the three parts of the program's version from the build.
QString versionLabel();

// The owner of the installation: the RegisteredOwner value of the local
// machine's CurrentVersion key ("windows" for platform identifier 1, the old
// 95 family, else "windows nt"), opened for reading, when it holds a text;
// otherwise the user's full name. "" when neither can be read.
QString registeredOwner(int platformId = 2);

// Reads one registry value as text into `text`, the key opened for reading
// only. REG_SZ: its text without the terminating NUL. REG_DWORD: its
// little-endian 32-bit number in decimal. Other types leave `text` as it
// was. False (with `text` emptied) when the key cannot be opened or the
// value cannot be read in 1024 bytes.
bool GetKeyValue(registry::HKEY root, const QString &keyName, const QString &valueName, QString &text);

// The program that shows the system's information, in this order: the
// "PATH" value of HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO when it
// is not empty (a program, taken as it stands even when it is missing, so
// that the start fails visibly); MSINFO32.EXE in the folder that the
// "MSINFO" value of HKLM\SOFTWARE\Microsoft\Shared Tools Location names,
// when that file exists; a known system-information program on PATH.
// "" when none.
QString systemInformationProgram();

// Starts the program above without arguments; when there is none or it does
// not start, shows "System information is unavailable at this time" (no
// icon, "Error"). `start` is replaceable for tests.
bool StartSysInfo(const std::function<bool(const QString &program)> &start = {});

} // namespace tervolo
