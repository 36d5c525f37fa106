#pragma once

#include "viewer/slide_show.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tervolo {

class CompressedCopy;
class DriveListBox;
class Drives;
class FolderListBox;
class Form1;

// The "Copy files" dialog: copies the shown file into a folder the user
// picks, under a base name the user may change, plain or compressed by the
// compress program. A running slide show waits while it is open; while the
// compressor runs the dialog cannot be closed.
class Form3 : public QDialog {
    Q_OBJECT
public:
    // The exit code while the compressor runs (the old platform's "still active").
    static constexpr int StillActive = 259;

    Form3(Form1 &main, const Drives &drives, QWidget *parent = nullptr);
    ~Form3() override;

    // The load of each opening: the slide show paused, the folder of the last
    // copy, the source and its base name. A failure is a RuntimeError.
    void load();
    void setCompressProgram(const QString &program) { m_compressProgram = program; }

    // The destination folder last shown, for the next opening in this run.
    QString LastCopyFolder;
    // 0 at load, StillActive while the compressor runs, then its exit code.
    int CompressExitCode = 0;

    void EnableControls(bool value);
    void Command1_Click();
    void Command3_Click();

    QLineEdit &Text1() const { return *m_text1; }
    QLineEdit &Text2() const { return *m_text2; }
    QLineEdit &Text3() const { return *m_text3; }
    QCheckBox &Check1() const { return *m_check1; }
    DriveListBox &Drive1() const { return *m_drive1; }
    FolderListBox &Dir1() const { return *m_dir1; }
    QPushButton &Command1() const { return *m_command1; }
    QPushButton &Command2() const { return *m_command2; }

    void reject() override;
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void Drive1_Change();
    void Dir1_Change();
    void CompressAndCopy();
    void compressionEnded();
    bool Form_QueryUnload();
    void ShellCopyFile(const QString &source, const QString &destination);
    void reportCopied(const QString &destination, bool compressed);
    QString targetFolder() const;

    Form1 &m_main;
    const Drives &m_drives;
    SlideShowPause m_slidePause;
    CompressedCopy *m_compression = nullptr;
    QString m_compressProgram;
    QString m_compressedTarget;

    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_text3 = nullptr;
    DriveListBox *m_drive1 = nullptr;
    FolderListBox *m_dir1 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command4 = nullptr;
};

} // namespace tervolo
