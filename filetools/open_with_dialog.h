#pragma once

#include "filetools/open_with_command.h"
#include "platform/shell/desktop_applications.h"

#include <QDialog>
#include <QList>

#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tervolo {

// "Open with": the installed applications with their icons, a box for the
// program's path, Browse and Open. In Open mode Open starts the program on
// the shown picture; in Edit-with mode OK hands the program to whoever asked
// (the association dialog) and starts nothing. Built afresh for each opening.
class Form14 : public QDialog {
    Q_OBJECT
public:
    Form14(DesktopApplications &applications, OpenWithMode mode, QWidget *parent = nullptr);

    OpenWithMode mode() const { return m_mode; }
    // Open mode: where the shown picture's path is read when Open is pressed.
    void setShownFile(std::function<QString()> shownFile) { m_shownFile = std::move(shownFile); }

    // Fills the list of applications; progress(done, total) follows it.
    void load(const std::function<void(int, int)> &progress = {});

    QListWidget *ListView1() const { return m_list; }
    QLineEdit *Text1() const { return m_text; }
    QGroupBox *Frame1() const { return m_frame; }
    QPushButton *Command1() const { return m_open; }

    void ListView1_ItemClick(QListWidgetItem *item);
    void Command1_Click();
    void Command3_Click();

Q_SIGNALS:
    // Edit-with mode: the program the user chose, and the terminal that
    // runs it when it needs one.
    void editProgramChosen(const QString &program, const QStringList &terminal);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const DesktopApplication *pickedApplication() const;

    DesktopApplications &m_applications;
    OpenWithMode m_mode;
    std::function<QString()> m_shownFile;
    QList<DesktopApplication> m_listed;
    QGroupBox *m_frame = nullptr;
    QLineEdit *m_text = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
};

} // namespace tervolo
