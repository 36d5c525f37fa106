#pragma once

#include "viewer/slide_show.h"

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace tervolo {

class Form1;
class FormTimer;

// The About window: the program's name and version, the owner of the
// installation, a blinking picture and the system-information program.
class Form7 : public QDialog {
    Q_OBJECT
public:
    explicit Form7(Form1 &form, QWidget *parent = nullptr);

    // Called before every opening: pictures, slide-show pause, texts.
    void load();

    QLabel &Label1() const { return *m_label1; }
    QLabel &Label2() const { return *m_label2; }
    QLabel &Label3() const { return *m_label3; }
    QLabel &Image1() const { return *m_image1; }
    QPushButton &Command1() const { return *m_command1; }
    QPushButton &Command2() const { return *m_command2; }
    FormTimer &Timer1() const { return *m_timer1; }
    // Whether Image1 shows its own picture rather than the program's icon.
    bool showsDesignPicture() const { return m_showsDesign; }

    void Timer1_Timer();
    void Command2_Click();

public Q_SLOTS:
    // Every way of closing passes here: OK, Esc and the close box.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(bool design);

    Form1 &m_form;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_image1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    FormTimer *m_timer1 = nullptr;
    QPixmap m_designPicture;
    QPixmap m_mainIcon;
    bool m_showsDesign = true;
    SlideShowPause m_slidePause;
};

} // namespace tervolo
