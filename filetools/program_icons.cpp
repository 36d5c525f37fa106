/*
 * Copies each tervolo-*.png icon from the program's resources into the user's hicolor theme
 * folder, one file for each icon width.
 */
#include "filetools/program_icons.h"

#include "core/resource_pictures.h"
#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>

namespace tervolo {

QString programIconPath(int size)
{
    return dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/tervolo.png").arg(size);
}

namespace {

// The icon as a PNG file holds it: the small ones are packed in the
// resources, the large ones are PNG already.
QByteArray pngBytes(const QString &path, int &size)
{
    // The size comes from the decoded image's width, so it is known even when the bytes have to be
    // re-encoded.
    const QImage icon = resourceImage(path);
    size = icon.width();
    if (icon.isNull())
        return {};
    // A resource that already starts with the PNG signature is copied byte for byte; anything else
    // is re-encoded as PNG.
    if (QByteArray stored = QResource(path).uncompressedData(); stored.startsWith("\x89PNG"))
        return stored;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && icon.save(&buffer, "PNG") ? bytes : QByteArray();
}

} // namespace

bool installProgramIcons()
{
    const QString folder = QStringLiteral(":/artwork/app");
    bool ok = true;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("tervolo-*.png")}, QDir::Files)) {
        int size = 0;
        const QByteArray bytes = pngBytes(folder + QLatin1Char('/') + name, size);
        if (bytes.isEmpty() || size <= 0) {
            ok = false;
            continue;
        }
        const QString target = programIconPath(size);
        QFile existing(target);
        // A file with identical contents is skipped, so it is not written again.
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            continue;
        // ok is tested last, so an earlier failure does not stop this icon being written; the
        // folder is created before the write.
        ok = QDir().mkpath(QFileInfo(target).absolutePath()) && writeFileAtomically(target, bytes).ok && ok;
    }
    return ok;
}

} // namespace tervolo
