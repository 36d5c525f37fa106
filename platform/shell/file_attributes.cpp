#include "platform/shell/file_attributes.h"

#include "libs/settings/text_codec.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tervolo {
namespace {

constexpr const char *DosAttributeName = "user.DOSATTRIB";
constexpr quint32 KeptInExtendedAttribute = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM;

// Samba writes the bits as hexadecimal text ("0x20"); newer versions follow
// it with a NUL and a binary record of their own.
struct DosAttribute {
    QByteArray raw; // empty: there is none
    std::optional<quint32> bits;
    bool hasTail = false;
    int error = 0; // why there is none: ENODATA, ENOTSUP ...
};

DosAttribute readDosAttribute(const QByteArray &name)
{
    DosAttribute attribute;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::getxattr(name.constData(), DosAttributeName, nullptr, 0);
        if (size <= 0) {
            attribute.error = size < 0 ? errno : ENODATA;
            return attribute;
        }
        attribute.raw.resize(qsizetype(size));
        const ssize_t length = ::getxattr(name.constData(), DosAttributeName, attribute.raw.data(), size_t(size));
        if (length >= 0) {
            attribute.raw.truncate(qsizetype(length));
            break;
        }
        attribute.raw.clear();
        attribute.error = errno;
        if (errno != ERANGE) // ERANGE: it grew between the two calls
            return attribute;
    }
    const qsizetype end = attribute.raw.indexOf('\0');
    attribute.hasTail = end >= 0 && end + 1 < attribute.raw.size();
    bool ok = false;
    const quint32 bits = attribute.raw.left(end < 0 ? attribute.raw.size() : end).trimmed().toUInt(&ok, 0);
    if (ok)
        attribute.bits = bits;
    return attribute;
}

// Only the kept bits change; every other bit Samba keeps stays. A value with
// a binary tail is left alone: Samba takes its bits from that record, whose
// layout is its own, so a changed text would only contradict it.
bool writeDosBits(const QByteArray &name, quint32 kept)
{
    const DosAttribute current = readDosAttribute(name);
    if (!current.raw.isEmpty() && !current.bits)
        return false;
    const quint32 old = current.bits.value_or(0);
    const quint32 bits = (old & ~KeptInExtendedAttribute) | (kept & KeptInExtendedAttribute);
    if (bits == old)
        return true;
    if (current.hasTail)
        return false;
    const QByteArray text = "0x" + QByteArray::number(bits, 16);
    return ::setxattr(name.constData(), DosAttributeName, text.constData(), size_t(text.size()), 0) == 0;
}

mode_t processUmask()
{
    // Read where the kernel shows it: setting it to read it back would race
    // with files other threads create meanwhile.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// What a file regains when it stops being read-only: write wherever it can
// be read, as the process would create it, and at least for the owner.
mode_t writableMode(mode_t mode)
{
    const mode_t readable = mode & (S_IRUSR | S_IRGRP | S_IROTH);
    return mode | ((readable >> 1) & ~processUmask()) | S_IWUSR;
}

} // namespace

bool supportsDosAttributes(const QString &path)
{
    const QByteArray name = toNativeName(path);
    const DosAttribute attribute = readDosAttribute(name);
    if (!attribute.raw.isEmpty())
        return attribute.bits && !attribute.hasTail;
    return attribute.error != ENOTSUP && attribute.error != ENOENT;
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
    bits |= readDosAttribute(name).bits.value_or(0) & KeptInExtendedAttribute;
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
    else if (!(mode & S_IWUSR))
        mode = writableMode(mode);
    const auto changeMode = [&] { return mode == (st.st_mode & 07777) || ::chmod(name.constData(), mode) == 0; };
    // Extended attributes need a writable file: they are written before the
    // write bits go and after they come back.
    const bool writableNow = (st.st_mode & S_IWUSR) != 0;
    if (!writableNow && !changeMode())
        return false;
    // Clearing bits that a file system cannot keep is no failure; setting them is.
    if (!writeDosBits(name, attributes & KeptInExtendedAttribute))
        return false;
    return !writableNow || changeMode();
}

} // namespace tervolo
