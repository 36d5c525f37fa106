#pragma once

#include "printing/printing_context.h"

#include <QDialog>

class QPushButton;

namespace tervolo {

class PageView;

// The page setup's preview: the page at one third with the margins and the
// size factor that the page setup holds but has not stored.
class Form16 : public QDialog {
    Q_OBJECT
public:
    explicit Form16(const PrintingContext &context, QWidget *parent = nullptr);

    // Opens the preview after a rectangle flew from the button; returns once
    // it has closed. Nothing opens when the page could not be made.
    void showFrom(QWidget &button, int leftMarginTwips, int topMarginTwips, double pictureScale);
    // Draws the page; false when the window must not open.
    bool Form_Load(int leftMarginTwips, int topMarginTwips, double pictureScale);

    PageView &Picture1() const { return *m_picture1; }
    QPushButton &Command1() const { return *m_command1; }

private:
    PrintingContext m_context;
    PageView *m_picture1;
    QPushButton *m_command1;
};

} // namespace tervolo
