/*
 * Turns viewer events into the texts and icon of the PanelStatusBar's numbered panels, each panel
 * filled in one place, with the wording from the status_texts formatters. Panel 3's icon can be
 * held: holdFileIcons makes showFileIcon only remember the path, and releaseFileIcons later draws
 * the last one remembered. Panel 6 is shared by loading, load time and error, so whichever is
 * called last wins.
 */
#include "viewer/status_panels.h"

#include "core/shell_routines.h"
#include "libs/settings/text_codec.h"
#include "viewer/status_bar.h"
#include "viewer/status_texts.h"

#include <QPixmap>

namespace tervolo {

void StatusPanels::showSelection(int listIndex, int listCount, const QString &extensionOf, const QString &name)
{
    m_bar.setPanelText(1, positionPanelText(listIndex, listCount));
    m_bar.setPanelText(2, extensionPanelText(extensionOf));
    m_bar.setPanelText(3, displayedName(name));
}

void StatusPanels::showFileIcon(const QString &path)
{
    // While held, each call overwrites the path, so only the latest request is drawn at release.
    if (m_holdingIcons) {
        m_heldIcon = path;
        return;
    }
    // The icon is drawn on a transparent 20 x 20 pixmap, so whatever DrawSmallFileIcon leaves
    // untouched shows the panel beneath.
    QPixmap box(20, 20);
    box.fill(Qt::transparent);
    DrawSmallFileIcon(path, box);
    m_bar.setPanelPicture(3, box);
}

void StatusPanels::clearFileIcon()
{
    // The held path goes too, so a later releaseFileIcons cannot bring back the icon of a cleared
    // file.
    m_heldIcon.reset();
    m_bar.setPanelPicture(3, QPixmap());
}

void StatusPanels::releaseFileIcons()
{
    m_holdingIcons = false;
    // The exchange empties m_heldIcon first, and holding is already off, so showFileIcon draws the
    // icon instead of holding it again.
    if (std::optional<QString> path = std::exchange(m_heldIcon, std::nullopt))
        showFileIcon(*path);
}

void StatusPanels::showSize(qint64 kilobytes) { m_bar.setPanelText(4, sizePanelText(kilobytes)); }

void StatusPanels::clearSize() { m_bar.setPanelText(4, QString()); }

void StatusPanels::showZoom(const QString &text) { m_bar.setPanelText(5, text); }

void StatusPanels::clearZoom() { m_bar.setPanelText(5, QString()); }

void StatusPanels::showLoading()
{
    m_bar.setPanelText(6, QStringLiteral("LOADING...."));
    // Painted at once rather than queued, since the load blocks the event loop.
    m_bar.repaint();
}

void StatusPanels::showLoadTime(double seconds) { m_bar.setPanelText(6, loadTimeText(seconds)); }

void StatusPanels::showError(const QString &description) { m_bar.setPanelText(6, description); }

void StatusPanels::showEmptyList()
{
    // Panel 1 is left out because it is rewritten below.
    for (int panel : {2, 3, 4, 5, 6})
        m_bar.setPanelText(panel, QString());
    clearFileIcon();
    // Index -1 with count 0 makes positionPanelText show 0 of 0.
    m_bar.setPanelText(1, positionPanelText(-1, 0));
}

} // namespace tervolo
