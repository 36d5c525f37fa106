#pragma once

#include <QWidget>

class QAction;
class QToolBar;

namespace tervolo {

class Form1;

// The tool window of the in-window full screen: a small captionless tool
// window above the main window with two buttons, the way back ("Normal
// screen") and the list toggle, which is the main toolbar's own button, so
// that both always show the list's state. Its keys go on to the main
// window; F1 opens the help.
class Form12 : public QWidget {
    Q_OBJECT
public:
    explicit Form12(Form1 &form);

    // Before each showing: the button images from the main toolbar.
    void Form_Load();
    void showTools();

    QToolBar &Toolbar1() const { return *m_toolbar; }
    // The two buttons by their place, 1 and 2.
    QAction &button(int index) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Closed by the window system, it takes the way back too.
    void closeEvent(QCloseEvent *event) override;

private:
    Form1 &m_form;
    QToolBar *m_toolbar = nullptr;
    QAction *m_normalScreen = nullptr;
};

} // namespace tervolo
