#pragma once

#include "filetools/association_rows.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace tervolo {

class AssociationMirror;
class DesktopApplications;

// "Set file association": one row per picture type, ticked when the type
// opens in this program, each with an optional Edit program chosen in the
// Open-with dialog. OK writes the ticked rows and removes the others; Cancel
// writes nothing. Built afresh for each opening, from the registry.
class Form17 : public QDialog {
    Q_OBJECT
public:
    // mirror may be nullptr: the desktop is then not told.
    Form17(FileAssociations &associations, AssociationMirror *mirror, DesktopApplications &applications,
           QWidget *parent = nullptr);

    void load();

    const QList<AssociationRowState> &rows() const { return m_rows; }
    int EditWithIndex() const { return m_editWithIndex; }

    QLabel *Label1() const { return m_label1; }
    QCheckBox *Check1(int row) const { return m_rowControls.at(row).check; }
    QLineEdit *Text1(int row) const { return m_rowControls.at(row).text; }
    QPushButton *CBut(int row) const { return m_rowControls.at(row).button; }
    QLabel *Image1(int row) const { return m_rowControls.at(row).image; }
    QScrollBar *VScroll1() const { return m_scroll; }
    QFrame *Frame1() const { return m_viewport; }
    QGroupBox *Frame9() const { return m_loading; }

    void Check1_Click(int row);
    void CBut_Click(int row);
    void VScroll1_Change(int value);
    void Command1_Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowControls {
        QCheckBox *check = nullptr;
        QLineEdit *text = nullptr;
        QPushButton *button = nullptr;
        QLabel *image = nullptr;
    };
    struct GroupFrame {
        QFrame *frame;
        int base; // twips
    };
    void buildRows();
    void buildRow(int row, QWidget *frame, int top);
    QFrame *addGroupFrame(int base, int height);
    void showRow(int row);

    FileAssociations &m_associations;
    AssociationMirror *m_mirror;
    DesktopApplications &m_applications;
    QList<AssociationRowState> m_rows;
    QList<RowControls> m_rowControls;
    QList<GroupFrame> m_groups;
    QLabel *m_label1 = nullptr;
    QFrame *m_viewport = nullptr;
    QScrollBar *m_scroll = nullptr;
    QGroupBox *m_loading = nullptr;
    QProgressBar *m_progress = nullptr;
    int m_editWithIndex = -1;
    int m_rowsHeight = 0; // twips, from the first frame's top to the last one's bottom
};

// The association dialog, opened from a button (the Options dialog's "Set
// file association..."); it writes the registrations for the program that
// runs and tells the desktop.
void ShowFileAssociations(QWidget &button);

} // namespace tervolo
