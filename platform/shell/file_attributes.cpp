#include "platform/shell/file_attributes.h"

#include "libs/settings/text_codec.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tervolo {
namespace {

constexpr const char *DosAttributeName = "user.DOSATTRIB";
constexpr quint32 KeptInExtendedAttribute = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM;

std::optional<quint32> readDosBits(const QByteArray &name)
{
    char buffer[64] = {};
    const ssize_t length = ::getxattr(name.constData(), DosAttributeName, buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::nullopt;
    // Samba writes the bits as hexadecimal text ("0x20").
    bool ok = false;
    const quint32 bits = QByteArray(buffer, int(length)).trimmed().toUInt(&ok, 0);
    return ok ? std::optional<quint32>(bits & KeptInExtendedAttribute) : std::nullopt;
}

bool writeDosBits(const QByteArray &name, quint32 bits)
{
    const QByteArray text = "0x" + QByteArray::number(bits, 16);
    return ::setxattr(name.constData(), DosAttributeName, text.constData(), size_t(text.size()), 0) == 0;
}

} // namespace

bool supportsDosAttributes(const QString &path)
{
    const QByteArray name = toNativeName(path);
    char probe[8];
    if (::getxattr(name.constData(), DosAttributeName, probe, sizeof probe) >= 0)
        return true;
    return errno != ENOTSUP && errno != ENOENT;
}

std::optional<quint32> fileAttributes(const QString &path)
{
    const QByteArray name = toNativeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return std::nullopt;
    quint32 bits = 0;
    if (!(st.st_mode & S_IWUSR))
        bits |= FILE_ATTRIBUTE_READONLY;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        bits |= FILE_ATTRIBUTE_HIDDEN;
    if (S_ISDIR(st.st_mode))
        bits |= FILE_ATTRIBUTE_DIRECTORY;
    bits |= readDosBits(name).value_or(0);
    if ((st.st_mode & 07777) == 0600 && S_ISREG(st.st_mode))
        bits |= FILE_ATTRIBUTE_TEMPORARY;
    return bits == 0 ? FILE_ATTRIBUTE_NORMAL : bits;
}

bool setFileAttributes(const QString &path, quint32 attributes)
{
    const QByteArray name = toNativeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_TEMPORARY)
        mode = S_IRUSR | S_IWUSR;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(name.constData(), mode) != 0)
        return false;
    const quint32 dosBits = attributes & KeptInExtendedAttribute;
    // Clearing bits that a file system cannot keep is no failure; setting them is.
    if (dosBits != readDosBits(name).value_or(0) && !writeDosBits(name, dosBits))
        return dosBits == 0;
    return true;
}

} // namespace tervolo
