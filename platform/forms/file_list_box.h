#pragma once

#include <QListWidget>
#include <QStringList>

namespace tervolo {

// Reads a folder's file names: the regular files (links to them too) whose
// names match one of the ";"-separated patterns without regard to case (""
// or "*.*" lists every file), dot files left out, sorted by name without
// regard to case. A name that is no valid UTF-8 is listed all the same, in
// the text that fromNativeName gives it.
QStringList readFolderEntries(const QString &folder, const QString &pattern);
// The entry named exactly so, else one whose name differs only in case; -1
// for none (also for "").
int indexOfName(const QStringList &names, const QString &name);

// The forms runtime's file list box: the files of one folder that match a
// pattern. The folder is read once both its path and its pattern are given,
// and again whenever either changes: a folder of many thousand files is read
// only when it is the one to show. Assigning ListIndex raises Click exactly
// once for an index of 0 or more (also when it does not change) and never for
// -1, as the viewer's loading roads expect. Whenever the list comes back
// (shown again, or given another size), the selected entry is in view.
//
// With extended multiple selection (MultiSelect 2) a click selects one entry,
// Ctrl+click adds or removes one, Shift+click and a drag select a run;
// ListIndex plays no part then, Selected tells which entries are chosen.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr, bool extendedSelection = false);

    // The working folder until a path is given.
    QString Path() const { return m_path; }
    // Changes the folder and reads it; the selection is cleared.
    void setPath(const QString &folder);
    // "" until a pattern is given.
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    // Reads the folder again with the same pattern; the selection is cleared.
    void Refresh();
    // How many times the folder has been read; tests count needless reads.
    int readCount() const { return m_readCount; }

    int ListIndex() const { return m_listIndex; }
    void setListIndex(int index);
    int ListCount() const { return int(m_entries.size()); }
    QString List(int index) const { return m_entries.value(index); }
    // The selected file's name, "" when none is selected.
    QString FileName() const { return List(m_listIndex); }
    const QStringList &entries() const { return m_entries; }

    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    // The names of the chosen entries, in list order.
    QStringList selectedNames() const;

    // The entry named exactly so, else one whose name differs only in case; -1 when none.
    int findName(const QString &name) const;
    // The entry under a point of the list (pixels, list coordinates); -1 below the last.
    int itemFromPoint(const QPoint &point) const;

Q_SIGNALS:
    void Click();
    // Mouse movement over the list with the buttons held (Qt::NoButton for none).
    void MouseMove(Qt::MouseButtons buttons, const QPoint &position);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    // Typing a name's first letters selects it through ListIndex, like any
    // other move of the selection.
    void keyboardSearch(const QString &search) override;

private:
    void reload();
    void showSelection();
    void scrollToSelection();

    QString m_path;
    QString m_pattern;
    bool m_pathGiven = false;
    bool m_patternGiven = false;
    QStringList m_entries;
    int m_listIndex = -1;
    bool m_extended;
    int m_readCount = 0;
};

} // namespace tervolo
