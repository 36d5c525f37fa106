#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervolo {

class DriveListBox;
class FolderListBox;
class Form1;
class KyvFileOperations;
struct SharedState;

// The "Password" dialog of the KYV files. PassMode chooses what it is for:
// 0 creating a container from the shown file, 1 the password of a container
// being opened or re-keyed, 2 decoding the shown container to its picture
// file, 3 the second copy that confirms a typed password, 4 a new password.
// Modes 0 and 2 are enlarged to show the delete box and the destination, and
// their OK runs the operation itself.
class Form18 : public QDialog {
    Q_OBJECT
public:
    Form18(Form1 &main, SharedState &shared, KyvFileOperations &operations, QWidget *parent = nullptr);

    // These keep their values from one opening to the next.
    int PassMode = 0;
    QString FilePassword; // what modes 1 and 2 compare the typed password with
    bool Cancelled = false;

    // Every opening starts here: the design captions, height and boxes, and
    // the destination on the drive of the main list. The dialog works on the
    // file shown at this moment, whatever the main window shows later.
    void Form_Load();
    void setClientHeight(double twips);
    // "Password (name.kyv)"; when the caption bar cannot hold it, the name
    // shows on a line of its own inside the dialog as well.
    void setContainerCaption(const QString &container);
    const QString &file() const { return m_file; }
    // The new password that OK accepted in mode 4 at this opening; nullopt
    // until then. The container operation remembers it once it is written.
    const std::optional<QString> &newPassword() const { return m_newPassword; }

    void CmdOk_Click();
    void CmdClose_Click();

    QLineEdit &Text1() const { return *m_text1; }
    // The caption's line inside the dialog (the file's name, or the whole
    // caption); hidden while the caption bar holds the caption.
    QLabel &captionLine() const { return *m_captionLabel; }
    QCheckBox &Check1() const { return *m_check1; }
    QCheckBox &Check2() const { return *m_check2; }
    QGroupBox &Frame1() const { return *m_frame1; }
    QGroupBox &Frame2() const { return *m_frame2; }
    QPushButton &CmdOk() const { return *m_cmdOk; }
    QPushButton &CmdClose() const { return *m_cmdClose; }
    DriveListBox &Drive1() const { return *m_drive1; }
    FolderListBox &Dir1() const { return *m_dir1; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void fitCaption();
    void Drive1_Change();
    void Check2_Click();
    void Unload();
    void retype();
    // The typed password can be kept in a container and, with the mask on,
    // was typed the same once more in a second copy of the dialog.
    bool passwordAccepted(const QString &confirmCaption);

    Form1 &m_main;
    SharedState &m_shared;
    KyvFileOperations &m_operations;
    QString m_file;
    Form18 *m_first = nullptr; // the dialog whose password a mode 3 copy confirms
    std::optional<QString> m_newPassword;

    double m_clientHeight = 1455;
    QWidget *m_body = nullptr;
    QLabel *m_captionLabel = nullptr; // the caption, when the caption bar cannot hold it
    QString m_captionFile;            // the name the caption is about
    QGroupBox *m_frame2 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdClose = nullptr;
    QCheckBox *m_check2 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    DriveListBox *m_drive1 = nullptr;
    QPushButton *m_command1 = nullptr;
    FolderListBox *m_dir1 = nullptr;
};

} // namespace tervolo
