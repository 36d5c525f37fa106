#pragma once

#include <QString>

// The profile file (the old WIN.INI): configFolder() + "/win.ini", UTF-8 text
// of "[Section]" lines followed by "key=value" lines; a line that is no valid
// UTF-8 is read as Windows-1252. Our own reader and
// writer, so that a write changes one line and keeps every other byte of the
// file (other sections, keys, comments, blank lines, line breaks).
//
// Reading follows Windows: section and key names match without regard to case
// and without their surrounding blanks; the value loses its surrounding blanks
// and then one pair of matching surrounding quotes (" or '). So the stored
// text " 1" reads back as "1". Lines starting with ";" are comments. When a
// section or key appears twice, the first one counts.
namespace tervolo::profile {

QString profileFilePath();

// The value, or defaultValue when the file, the section or the key is missing;
// at most bufferSize - 1 characters of either (a buffer of 16 gives at most 15).
QString GetProfileString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize);

// Writes the line "key=value" with the value's exact text: in place of the
// key's line when the key exists (keeping the key's spelling), else at the end
// of the section, else in a new section at the end of the file. The update is
// atomic and locked against other processes. Refused (false): an empty
// section or key, a section holding "]", a key holding "=" or starting with
// "[" or ";", and any line break, none of which could be read back.
bool WriteProfileString(const QString &section, const QString &key, const QString &value);

} // namespace tervolo::profile
