#pragma once

#include "printing/page_setup_model.h"
#include "printing/printing_context.h"
#include "viewer/slide_show.h"

#include <QDialog>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tervolo {

class Form16;
class PageView;
class UpDown;

// The page setup: margins in millimetres with fine and coarse steppers, the
// printer's orientation (applied at once, given back unless OK), the size
// factor, and the page drawn at one tenth. OK stores margins and factor
// together; its Print preview shows them unconfirmed.
class Form9 : public QDialog {
    Q_OBJECT
public:
    explicit Form9(const PrintingContext &context, QWidget *parent = nullptr);
    ~Form9() override;

    // Opens the dialog after a rectangle flew from `from`; returns once it
    // has closed.
    void showFrom(QWidget &from);
    // The opening's work; showFrom runs it.
    void Form_Load();

    // The values being edited, as the page-setup preview reads them.
    int TopMarginTwips() const;
    int LeftMarginTwips() const;
    double PictureScale() const;

    QLineEdit &Text1() const { return *m_text1; }
    QLineEdit &Text2() const { return *m_text2; }
    UpDown &upDown(Stepper stepper) const;
    QRadioButton &Option1() const { return *m_option1; }
    QRadioButton &Option2() const { return *m_option2; }
    QPushButton &Command1() const { return *m_command1; }
    QPushButton &Command2() const { return *m_command2; }
    QPushButton &Command3() const { return *m_command3; }
    QPushButton &Command4() const { return *m_command4; }
    QPushButton &Command5() const { return *m_command5; }
    QPushButton &Command6() const { return *m_command6; }
    PageView &Picture1() const { return *m_picture1; }
    Form16 &previewWindow();

    // Every way of closing ends here, so the orientation and the slide show
    // are given back whatever closed the dialog.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QGroupBox *marginFrame();
    QGroupBox *orientationFrame();
    QGroupBox *sizeFrame();
    void buildButtons();
    void setUsable(bool usable);

    void DrawPreview();
    void stepMargin(Stepper stepper, int direction);
    void chooseOrientation(PageOrientation orientation);
    void changeSize(bool larger);
    void showSizeButtons();
    void Command1_Click();
    void Command3_Click();
    void Form_Unload();

    PrintingContext m_context;
    std::optional<PageSetupModel> m_model;
    bool m_okPressed = false;
    SlideShowPause m_pause;

    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    UpDown *m_upDowns[4] = {};
    QRadioButton *m_option1 = nullptr;
    QRadioButton *m_option2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command4 = nullptr;
    QPushButton *m_command5 = nullptr;
    QPushButton *m_command6 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    PageView *m_picture1 = nullptr;
    Form16 *m_form16 = nullptr;
};

} // namespace tervolo
