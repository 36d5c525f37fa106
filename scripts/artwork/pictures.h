// Every picture the generator writes, by the path it takes under the output
// folder.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace art {

struct Picture {
    QString path;
    QImage image;
};
using Pictures = std::vector<Picture>;

Pictures commandPictures();  // toolbar, menu bitmaps, small window pictures
Pictures iconPictures();     // application, document and file icons, pointers
Pictures startupPictures();  // the start-up screen
Pictures developerPictures(); // the developer window

// Pictures that other pictures reuse.
QImage appIcon(int size, bool night = false);
QImage pointerDrag();
QImage pointerList();

} // namespace art
