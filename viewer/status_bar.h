#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace tervolo {

// The main window's status bar: seven sunken panels, numbered from 1, and a
// single-text mode in which one text covers them all (menu help).
class PanelStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelCount = 7;

    explicit PanelStatusBar(QWidget *parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QString panelToolTip(int panel) const;
    // Panel 3 shows the file's small icon before its name; a null pixmap clears it.
    void setPanelPicture(int panel, const QPixmap &picture);
    QPixmap panelPicture(int panel) const;

    bool isSimple() const { return m_simple; }
    void setSimple(bool simple);
    QString simpleText() const;
    void setSimpleText(const QString &text);

private:
    QLabel *label(int panel) const;

    QList<QLabel *> m_panels;
    QLabel *m_icon;
    QWidget *m_panelRow;
    QLabel *m_simpleLabel;
    QPixmap m_picture;
    bool m_simple = false;
};

} // namespace tervolo
