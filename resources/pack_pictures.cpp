// Stores the program's small pictures packed for the resources (see
// libs/imaging/packed_picture.h), run by the build:
//   pack_pictures SOURCE_FOLDER TARGET_FOLDER NAME...
// reads each SOURCE_FOLDER/NAME and writes TARGET_FOLDER/NAME.
#include "libs/imaging/packed_picture.h"
#include "libs/settings/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: pack_pictures SOURCE_FOLDER TARGET_FOLDER NAME...\n", stderr);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QByteArray packed = tervolo::imaging::packPicture(QImage(source + QLatin1Char('/') + name));
        if (packed.isEmpty()) {
            std::fprintf(stderr, "pack_pictures: %s: not a picture that can be packed\n", argv[i]);
            return 1;
        }
        const QString out = target + QLatin1Char('/') + name;
        if (!QDir().mkpath(QFileInfo(out).absolutePath()) || !tervolo::writeFileAtomically(out, packed).ok) {
            std::fprintf(stderr, "pack_pictures: %s: cannot be written\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
