#pragma once

#include <QString>
#include <QtGlobal>

namespace tervolo {

// The program's path and file operations. Paths use "/"; "\", "*", "?" and
// "[" are ordinary characters of a file name and never wildcards.
class FileNameManupulator {
public:
    // The text up to and including the first "/"; "" when there is none.
    QString GetDriveName(const QString &path) const;
    // The text up to and including the last "/"; "" when there is none.
    QString GetFilePath(const QString &path) const;
    // The text after the last "." of the file-name part; "" when it has none.
    QString GetFileExtention(const QString &path) const;
    // The file-name part without its last ".ext"; the whole name when it has none.
    QString GetBareFileName(const QString &path) const;
    // The path itself when it names an existing file or folder, else "".
    QString GetShortFileName(const QString &path) const;
    // The path with one "/" added unless it already ends with one.
    QString AddSlashWithPath(const QString &path) const;
    // True when the path names an existing entry; a path ending in "/" names
    // no entry (it used to be a search in that folder for an empty name).
    bool FileExists(const QString &path) const;
    bool SetFileAttribute(const QString &path, quint32 attributes) const;
};

// The one shared instance. The class holds no state, so private instances
// behave the same.
extern const FileNameManupulator FileNames;

} // namespace tervolo
