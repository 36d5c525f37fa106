#pragma once

#include "printing/printing_context.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QScrollArea;
class QToolBar;

namespace tervolo {

class Form8;

// The preview frame's toolbar buttons, by their place (the places between
// them are separators).
enum class FrameButton { Print = 2, PageSetup = 4, ZoomIn = 6, ZoomOut = 8, Close = 10 };

// The print preview: takes the main window's place and geometry while it is
// open and hands them back however it closes; shows the page at one third or
// at full size, scrolling when the page is larger than the frame.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `pageSetup` runs the page setup dialog from the frame.
    MDIForm1(const PrintingContext &context, std::function<void(QWidget &)> pageSetup, QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Takes the main window's place with the page at one third; the main
    // window hides once the frame is up. A RuntimeError fails the load.
    void open();

    // 0: the page at one third; 1: at full size.
    qint16 PreviewZoom = 0;

    void Toolbar1_ButtonClick(FrameButton button);
    QAction &button(FrameButton button) const;
    QToolBar &Toolbar1() const { return *m_toolbar; }
    Form8 &page() const { return *m_page; }
    QScrollArea &workspace() const { return *m_workspace; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    void MDIForm_Load();
    void showPage();
    void setZoom(qint16 zoom);
    void handBack();

    PrintingContext m_context;
    std::function<void(QWidget &)> m_pageSetup;
    QToolBar *m_toolbar = nullptr;
    QScrollArea *m_workspace = nullptr;
    Form8 *m_page = nullptr;
    bool m_holdsPlace = false; // the main window is hidden behind the frame
};

} // namespace tervolo
