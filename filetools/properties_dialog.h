#pragma once

#include "filetools/properties_model.h"
#include "viewer/slide_show.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tervolo {

class DesktopApplications;
class Form1;

// "Properties" of the picture on show: its icon, path, type, size and times,
// the program that opens it, and the read-only, hidden and archive boxes,
// of which OK writes those the user changed. A running slide show waits
// while the dialog is open.
class Form10 : public QDialog {
    Q_OBJECT
public:
    Form10(Form1 &form, const DesktopApplications &applications, QWidget *parent = nullptr);

    // Reads the shown file once; its later changes are not followed.
    void load();
    const FileProperties &properties() const { return m_properties; }
    bool slidePaused() const { return m_pause.paused(); }

    QLabel *Picture2() const { return m_fileIcon; }
    QLineEdit *Text1() const { return m_path; }
    QLabel *Label4() const { return m_type; }
    QLabel *Label2() const { return m_size; }
    QLabel *Label5() const { return m_created; }
    QLabel *Label6() const { return m_modified; }
    QLabel *Label7() const { return m_accessed; }
    QLabel *Picture1() const { return m_programIcon; }
    QLineEdit *Text2() const { return m_program; }
    QCheckBox *Check1() const { return m_readOnly; }
    QCheckBox *Check2() const { return m_hidden; }
    QCheckBox *Check3() const { return m_archive; }

    void Command1_Click();
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *addCaption(const QString &text, int top);
    QLabel *addValue(int top);
    void showProperties();

    Form1 &m_form;
    const DesktopApplications &m_applications;
    FileProperties m_properties;
    SlideShowPause m_pause;
    QLabel *m_fileIcon = nullptr;
    QLineEdit *m_path = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_size = nullptr;
    QLabel *m_created = nullptr;
    QLabel *m_modified = nullptr;
    QLabel *m_accessed = nullptr;
    QLabel *m_programIcon = nullptr;
    QLineEdit *m_program = nullptr;
    QCheckBox *m_readOnly = nullptr;
    QCheckBox *m_hidden = nullptr;
    QCheckBox *m_archive = nullptr;
};

} // namespace tervolo
