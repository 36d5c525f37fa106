#include "filetools/program_icons.h"

#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace tervolo {

QString programIconPath(int size)
{
    return dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/tervolo.png").arg(size);
}

bool installProgramIcons()
{
    const QString folder = QStringLiteral(":/artwork/app");
    bool ok = true;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("tervolo-*.png")}, QDir::Files)) {
        QFile source(folder + QLatin1Char('/') + name);
        if (!source.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        const QByteArray bytes = source.readAll();
        const int size = QImage::fromData(bytes).width();
        if (size <= 0) {
            ok = false;
            continue;
        }
        const QString target = programIconPath(size);
        QFile existing(target);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            continue;
        ok = QDir().mkpath(QFileInfo(target).absolutePath()) && writeFileAtomically(target, bytes).ok && ok;
    }
    return ok;
}

} // namespace tervolo
