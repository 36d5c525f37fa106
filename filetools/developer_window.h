#pragma once

#include "filetools/developer_show.h"
#include "viewer/slide_show.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace tervolo {

class Form1;
class FormTimer;

// The developer information window: its picture dissolves in, the caption
// runs as a marquee and nine lines slide in from the left.
class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(Form1 &form, QWidget *parent = nullptr);

    // Called before every opening: everything starts afresh.
    void load();
    // The first activation of an opening starts the dissolve; later ones
    // (back from another program) keep the picture and the lines as they are.
    void Form_Activate();

    QLabel &lblDEV(int index) const { return *m_lines.at(std::size_t(index)); }
    QPushButton &Command1() const { return *m_command1; }
    FormTimer &Timer1() const { return *m_timer1; }
    FormTimer &Timer2() const { return *m_timer2; }
    FormTimer &dissolveTimer() const { return *m_dissolveTimer; }
    // What the window shows under its lines.
    const QImage &surface() const { return m_surface; }
    const QImage &picture() const { return m_picture; }
    bool dissolving() const { return m_dissolve && !m_dissolve->finished(); }
    std::size_t cellsShown() const { return m_dissolve ? m_dissolve->shown() : 0; }

    void Timer1_Timer();
    void Timer2_Timer();
    void dissolveStep();

public Q_SLOTS:
    // Every way of closing passes here: OK, Esc and the close box.
    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeLines();

    Form1 &m_form;
    std::array<QLabel *, LineSlide::LineCount> m_lines{};
    QPushButton *m_command1 = nullptr;
    FormTimer *m_timer1 = nullptr;
    FormTimer *m_timer2 = nullptr;
    FormTimer *m_dissolveTimer = nullptr;
    QImage m_picture; // the hidden buffer the cells come from
    QImage m_surface; // the window's persistent drawing
    std::optional<Dissolve> m_dissolve;
    Marquee m_marquee;
    LineSlide m_slide;
    bool m_activated = false;
    SlideShowPause m_slidePause;
};

} // namespace tervolo
