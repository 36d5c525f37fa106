// Draws every picture of the program's resources and writes them as PNG
// files: draw_artwork OUTPUT_FOLDER
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

// Gathers the pictures of the four groups into one list in group order, then writes each as a PNG
// file below the folder named by the single argument. It returns 2 on a wrong argument count, 1 at
// the first picture that fails to write (the later ones are not attempted), and 0 after all are
// written.
int main(int argc, char **argv)
{
    // Text is drawn with QFont in some pictures, and Qt needs a QGuiApplication to exist before
    // fonts can be used.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: draw_artwork OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    art::Pictures all;
    for (auto group : {art::commandPictures, art::iconPictures, art::startupPictures,
                       art::developerPictures}) {
        art::Pictures part = group();
        all.insert(all.end(), part.begin(), part.end());
    }
    for (const art::Picture &pic : all) {
        const QString path = root.filePath(pic.path);
        // Creates any missing subfolders of the picture's path first, such as "developer" for
        // "developer/picture.png", because QImageWriter does not create folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImageWriter writer(path, "png");
        writer.setQuality(0); // for PNG: the strongest compression
        if (!writer.write(pic.image)) {
            err << path << ": " << writer.errorString() << '\n';
            return 1;
        }
    }
    err << all.size() << " pictures written to " << root.absolutePath() << '\n';
    return 0;
}
