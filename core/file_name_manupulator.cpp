/*
 * Splits "/"-separated paths into drive, folder, name and extension by the positions of the first
 * "/", last "/" and last ".", and checks entries on disk with stat or lstat on the path's native
 * name.
 */
#include "core/file_name_manupulator.h"

#include "libs/settings/text_codec.h"
#include "platform/shell/file_attributes.h"

#include <sys/stat.h>

namespace tervolo {

const FileNameManupulator FileNames;

namespace {

// The index just after the last "/", or 0 when there is none (lastIndexOf gives -1), so "a/b.c"
// gives 2 and "b.c" gives 0.
qsizetype fileNameStart(const QString &path) { return path.lastIndexOf(QLatin1Char('/')) + 1; }

} // namespace

QString FileNameManupulator::GetDriveName(const QString &path) const
{
    // With no "/", indexOf gives -1 and left(0) returns "".
    return path.left(path.indexOf(QLatin1Char('/')) + 1);
}

QString FileNameManupulator::GetFilePath(const QString &path) const { return path.left(fileNameStart(path)); }

QString FileNameManupulator::GetFileExtention(const QString &path) const
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the name's start belongs to a folder: for "d.x/f", dot 1 is below start 4, so
    // there is no extension; a missing dot (-1) is caught the same way.
    if (dot < fileNameStart(path))
        return {};
    return path.mid(dot + 1);
}

QString FileNameManupulator::GetBareFileName(const QString &path) const
{
    const qsizetype start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < start)
        return path.mid(start);
    return path.mid(start, dot - start);
}

QString FileNameManupulator::GetShortFileName(const QString &path) const
{
    if (path.isEmpty())
        return {};
    struct stat st {};
    // stat follows links, so a dangling link gives "" here.
    return ::stat(toNativeName(path).constData(), &st) == 0 ? path : QString();
}

QString FileNameManupulator::AddSlashWithPath(const QString &path) const
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool FileNameManupulator::FileExists(const QString &path) const
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return false;
    // lstat, not stat: a dangling link is still an entry of its folder.
    struct stat st {};
    return ::lstat(toNativeName(path).constData(), &st) == 0;
}

bool FileNameManupulator::SetFileAttribute(const QString &path, quint32 attributes) const
{
    return setFileAttributes(path, attributes);
}

} // namespace tervolo
