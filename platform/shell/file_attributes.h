#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tervolo {

// The old platform's file attribute bits, as the windows combine them.
enum FileAttribute : quint32 {
    FILE_ATTRIBUTE_READONLY = 0x1,
    FILE_ATTRIBUTE_HIDDEN = 0x2,
    FILE_ATTRIBUTE_SYSTEM = 0x4,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
    FILE_ATTRIBUTE_NORMAL = 0x80,
    FILE_ATTRIBUTE_TEMPORARY = 0x100,
};

// How the bits live here: read-only is the owner's write bit; hidden is a
// leading dot (read, never set); archive and system sit in the extended
// attribute user.DOSATTRIB where the file system has extended attributes;
// temporary is mode 0600.
std::optional<quint32> fileAttributes(const QString &path);
bool setFileAttributes(const QString &path, quint32 attributes);
// Whether archive and system can be kept and changed for this file: not
// where the file system has no extended attributes, nor where Samba keeps
// them in a record of its own behind the text.
bool supportsDosAttributes(const QString &path);

} // namespace tervolo
