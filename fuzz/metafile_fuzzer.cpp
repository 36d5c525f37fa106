// Feeds arbitrary bytes to the metafile player: parse, and play what parses
// into two small images of different shapes.
#include "libs/metafile/metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Set before the application object exists, so that Qt chooses the offscreen platform and
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps references to argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "metafile_fuzzer";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The result is ignored; the call only exercises the sniffer on the first 64 bytes.
    tervolo::Metafile::looksLikeMetafile(bytes.left(64));
    const auto metafile = tervolo::Metafile::parse(bytes);
    if (!metafile)
        return 0;
    // Two target rectangles of different shape give play two different areas for the same input.
    for (const QSize size : {QSize(64, 48), QSize(17, 90)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        metafile->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return 0;
}
