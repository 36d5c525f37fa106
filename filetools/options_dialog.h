#pragma once

#include "filetools/options_model.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tervolo {

class DesktopShortcut;
class Form1;
struct SharedState;

// The Options dialog: the start-up switches, the desktop shortcut, the slide
// interval, the full-screen transition and the main window's back colour in
// one place. Nothing changes before OK; OK gives every setting to the
// running program at once.
class Form11 : public QDialog {
    Q_OBJECT
public:
    using OpenAssociations = std::function<void(QWidget &button)>;

    Form11(Form1 &form, SharedState &shared, DesktopShortcut &shortcut, OpenAssociations openAssociations,
           QWidget *parent = nullptr);

    // Shows the running settings; called before every opening.
    void load();

    QCheckBox &Check1() const { return *m_check[0]; }
    QCheckBox &Check2() const { return *m_check[1]; }
    QCheckBox &Check3() const { return *m_check[2]; }
    QCheckBox &Check4() const { return *m_check[3]; }
    QSlider &Slider1() const { return *m_slider; }
    QLabel &Label1() const { return *m_label1; }
    QRadioButton &AniOPT(int index) const { return *m_aniOpt.at(std::size_t(index)); }
    QPushButton &Command1() const { return *m_command1; }
    QPushButton &Command2() const { return *m_command2; }
    QPushButton &Command3() const { return *m_command3; }
    QPushButton &Command4() const { return *m_command4; }
    // The colour OK would give the main window.
    quint32 ChosenBackColor() const { return m_model ? m_model->chosenBackColor : 0; }

    void Command1_Click();
    void Command2_Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void Slider1_Change(int value);
    void readControls();
    void apply(const OptionsSettings &settings);

    Form1 &m_form;
    SharedState &m_shared;
    DesktopShortcut &m_shortcut;
    OpenAssociations m_openAssociations;
    std::optional<OptionsModel> m_model;

    std::array<QCheckBox *, 4> m_check{};
    QSlider *m_slider = nullptr;
    QLabel *m_label1 = nullptr;
    std::array<QRadioButton *, 6> m_aniOpt{};
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command4 = nullptr;
};

// The colour chooser's rectangle: 225 x 324 pixels at the main window's top
// left corner, kept inside the work area.
QRect colourChooserRect(const QRect &workArea, const QPoint &mainTopLeft);

} // namespace tervolo
