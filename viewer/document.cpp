/*
 * Setters for the shared viewer state; most of them emit their signal only when the value changes,
 * so a repeated value wakes no listener.
 */
#include "viewer/document.h"

namespace tervolo {

void ViewerDocument::setCurrentFolder(const QString &folder)
{
    if (folder == m_currentFolder)
        return;
    m_currentFolder = folder;
    Q_EMIT folderChanged(folder);
}

void ViewerDocument::setCurrentFile(const QString &path)
{
    if (path == m_currentFile)
        return;
    m_currentFile = path;
    Q_EMIT currentFileChanged(path);
}

void ViewerDocument::setCaption(const QString &path)
{
    // Every setting reaches the window's title, as assigning a caption did.
    m_caption = path;
    Q_EMIT captionChanged(path);
}

void ViewerDocument::setZoomLevel(qint16 level)
{
    if (level == m_zoomLevel)
        return;
    m_zoomLevel = level;
    Q_EMIT zoomLevelChanged(level);
}

void ViewerDocument::setPicture(Picture picture)
{
    // No comparison is made here: every picture set, empty ones included, emits pictureChanged.
    m_picture = std::move(picture);
    Q_EMIT pictureChanged();
}

void ViewerDocument::setKyvMode(bool on)
{
    if (on == m_kyvMode)
        return;
    m_kyvMode = on;
    Q_EMIT kyvModeChanged(on);
}

void ViewerDocument::setMargins(int top, int left)
{
    // Margins emit no signal, so a listener learns of them only by reading MarginTop and
    // MarginLeft.
    m_marginTop = top;
    m_marginLeft = left;
}

} // namespace tervolo
