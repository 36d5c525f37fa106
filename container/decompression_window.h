#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

namespace tervolo {

class DriveListBox;
struct DecompressionRow;
class Drives;
class FolderListBox;
class Form1;
class FileListBox;
class PathBox;

// The "File Decompression" window: expands the LZ-compressed pictures chosen
// in a source folder into a destination folder, one result row per file.
// A run goes one file per pass of the event loop, so the rows appear one by
// one; meanwhile Decompress and the lists are off, and Close, Esc and the
// close box stop the run after the file in hand.
class Form19 : public QDialog {
    Q_OBJECT
public:
    Form19(Form1 &main, const Drives &drives, QWidget *parent = nullptr);
    ~Form19() override;

    // The load of each opening: both folder lists in the current folder, no rows.
    void load();

    void Command1_Click();
    void Command3_Click();
    // One row of the result list, as a run adds it.
    void addResultRow(const DecompressionRow &row);
    bool running() const { return m_running; }

    PathBox &Text1() const { return *m_text1; }
    PathBox &Text2() const { return *m_text2; }
    FileListBox &File1() const { return *m_file1; }
    FolderListBox &Dir1() const { return *m_dir1; }
    FolderListBox &Dir2() const { return *m_dir2; }
    DriveListBox &Drive1() const { return *m_drive1; }
    DriveListBox &Drive2() const { return *m_drive2; }
    QTreeWidget &ListView1() const { return *m_listView1; }
    QPushButton &Command1() const { return *m_command1; }

    // Close, Esc and the close box: a run stops after the file in hand and
    // the window stays; otherwise the window closes.
    void reject() override;

private:
    void buildControls();
    QLayout *sourceFrame();
    QLayout *destinationFrame();
    void changeDrive(DriveListBox &drive, FolderListBox &dir);
    void Dir1_Change();
    void Dir2_Change();
    void setRunning(bool running);
    void decompressNext();

    Form1 &m_main;
    const Drives &m_drives;
    QStringList m_pending;
    QString m_runSource;
    QString m_runDestination;
    bool m_running = false;
    bool m_stopAsked = false;
    bool m_focusBack = false;

    PathBox *m_text1 = nullptr;
    PathBox *m_text2 = nullptr;
    DriveListBox *m_drive1 = nullptr;
    FolderListBox *m_dir1 = nullptr;
    FileListBox *m_file1 = nullptr;
    DriveListBox *m_drive2 = nullptr;
    FolderListBox *m_dir2 = nullptr;
    QPushButton *m_command3 = nullptr;
    QTreeWidget *m_listView1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command4 = nullptr;
};

} // namespace tervolo
