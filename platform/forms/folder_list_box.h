#pragma once

#include <QListWidget>

namespace tervolo {

// The forms runtime's folder list box: the chain of folders from the root
// down to Path, each indented one step more, then Path's subfolders. A double
// click (or Enter) on an entry makes it the Path. Each entry's tooltip is its
// whole name.
class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget *parent = nullptr);

    QString Path() const { return m_path; }
    void setPath(const QString &folder);
    void Refresh();
    // The folder an entry stands for.
    QString folderAt(int row) const;

Q_SIGNALS:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    void addEntry(const QIcon &icon, int depth, const QString &name);
    void openRow(int row);

    QString m_path;
    QStringList m_folders; // one per row
};

} // namespace tervolo
