#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tervolo {

class PanelStatusBar;

// What the main window's status panels say, each in one place: 1 the
// position in the list, 2 the extension, 3 the file's icon and name, 4 its
// size, 5 the zoom, 6 the load time or the error.
class StatusPanels {
public:
    explicit StatusPanels(PanelStatusBar &bar) : m_bar(bar) {}

    // Panels 1 to 3: the selection, its extension taken from `extensionOf`.
    void showSelection(int listIndex, int listCount, const QString &extensionOf, const QString &name);
    void showFileIcon(const QString &path);
    void clearFileIcon();
    // The file's icon waits (the last one asked for) until releaseFileIcons():
    // the look-up of its type and of the icon theme is not to stand between
    // the start and the first picture on the screen.
    void holdFileIcons() { m_holdingIcons = true; }
    void releaseFileIcons();
    void showSize(qint64 kilobytes);
    void clearSize();
    void showZoom(const QString &text);
    void clearZoom();
    // "LOADING...." is drawn at once: the load that follows blocks the window.
    void showLoading();
    void showLoadTime(double seconds);
    void showError(const QString &description);
    // An empty list: " 0/ 0" and nothing else.
    void showEmptyList();

private:
    PanelStatusBar &m_bar;
    bool m_holdingIcons = false;
    std::optional<QString> m_heldIcon;
};

} // namespace tervolo
