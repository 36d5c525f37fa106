// Writes the seed corpus for the metafile fuzzer into the folder given.
#include "support/metafile/metafile_samples.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder; anything else exits with 2.
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    for (const auto &[name, bytes] : tervolo::test::allSamples()) {
        QFile file(out.filePath(name));
        // A failed open or a short write stops the run with exit code 1.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    const QDir broken(QStringLiteral(TERVOLO_BROKEN_DATA));
    // QFile::copy does not overwrite, so a broken file whose name matches a sample already written
    // keeps the sample; copy failures are ignored.
    for (const QString &name : broken.entryList({QStringLiteral("metafile-*")}, QDir::Files))
        QFile::copy(broken.filePath(name), out.filePath(name));
    return 0;
}
