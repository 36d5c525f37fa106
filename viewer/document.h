#pragma once

#include "platform/picture/picture.h"

#include <QObject>
#include <QString>

namespace tervolo {

// What the windows share about the picture on show: the folder of the list,
// the file, the caption that names it, the zoom, the loaded picture and
// whether the folder is shown in container mode. The main window owns it;
// other windows read it and follow its signals.
class ViewerDocument : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The folder of the file list, with a trailing "/".
    const QString &CurrentFolder() const { return m_currentFolder; }
    void setCurrentFolder(const QString &folder);
    // The full path of the entry being shown.
    const QString &CurrentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &path);
    // The full path of the shown file, as the main window's caption shows it.
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &path);

    // 0 none yet, 1 100%, 2 50%, 3 200%, 4 fit, 5 25%, 6 400%.
    qint16 ZoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(qint16 level);
    // The fit level's shrink factor, from the last drawing at that level.
    double FitRatio() const { return m_fitRatio; }
    void setFitRatio(double ratio) { m_fitRatio = ratio; }

    const Picture &picture() const { return m_picture; }
    void setPicture(Picture picture);

    // True while the list shows containers, whose pictures are decoded first.
    bool KyvMode() const { return m_kyvMode; }
    void setKyvMode(bool on);

    // The shown file's size in whole kilobytes.
    qint64 FileSizeKB() const { return m_fileSizeKB; }
    void setFileSizeKB(qint64 kilobytes) { m_fileSizeKB = kilobytes; }

    // Print margins in twips; 32 bits, as large paper (A2 is 33,680 twips
    // high) does not fit in 16.
    int MarginTop() const { return m_marginTop; }
    int MarginLeft() const { return m_marginLeft; }
    void setMargins(int top, int left);

Q_SIGNALS:
    void folderChanged(const QString &folder);
    void currentFileChanged(const QString &path);
    void captionChanged(const QString &path);
    void zoomLevelChanged(qint16 level);
    void pictureChanged();
    void kyvModeChanged(bool on);

private:
    QString m_currentFolder;
    QString m_currentFile;
    QString m_caption;
    qint16 m_zoomLevel = 0;
    double m_fitRatio = 0;
    Picture m_picture;
    bool m_kyvMode = false;
    qint64 m_fileSizeKB = 0;
    int m_marginTop = 567;
    int m_marginLeft = 567;
};

} // namespace tervolo
