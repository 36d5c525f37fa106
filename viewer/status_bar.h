#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace tervolo {

class StatusBarPanel;

// The main window's status bar: seven sunken panels, numbered from 1, and a
// single-text mode in which one text covers them all (menu help). A narrow
// bar leaves out its least telling panels and shortens a long text with "…"
// rather than cutting it; the texts stay whole.
class PanelStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelCount = 7;

    explicit PanelStatusBar(QWidget *parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    // What the panel shows of its text: "" while the bar is too narrow for
    // it, shortened with "…" when the text is longer than the panel.
    QString shownPanelText(int panel) const;
    QString panelToolTip(int panel) const;
    // StatusBarPanel 3 shows the file's small icon before its name; a null pixmap clears it.
    void setPanelPicture(int panel, const QPixmap &picture);
    QPixmap panelPicture(int panel) const;

    bool isSimple() const { return m_simple; }
    void setSimple(bool simple);
    QString simpleText() const;
    void setSimpleText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    StatusBarPanel *label(int panel) const;
    void fitPanels();

    QList<StatusBarPanel *> m_panels;
    QLabel *m_icon;
    QWidget *m_panelRow;
    StatusBarPanel *m_simpleLabel;
    QPixmap m_picture;
    bool m_simple = false;
};

} // namespace tervolo
