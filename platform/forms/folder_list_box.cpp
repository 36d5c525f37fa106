#include "platform/forms/folder_list_box.h"

#include <QDir>
#include <QFileIconProvider>
#include <QKeyEvent>

namespace tervolo {
namespace {

QStringList ancestorsOf(const QString &path)
{
    QStringList chain;
    QDir dir(path);
    chain.prepend(dir.absolutePath());
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());
    return chain;
}

} // namespace

FolderListBox::FolderListBox(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { openRow(row(item)); });
    setPath(QDir::currentPath());
}

void FolderListBox::setPath(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const bool changed = clean != m_path;
    m_path = clean;
    rebuild();
    if (changed)
        Q_EMIT Change();
}

void FolderListBox::Refresh() { rebuild(); }

QString FolderListBox::folderAt(int row) const { return m_folders.value(row); }

void FolderListBox::openRow(int row)
{
    if (row >= 0 && row < m_folders.size())
        setPath(m_folders.at(row));
}

// Enter opens the folder and goes no further: in a dialog it would also
// press the default button (a copy, a decompression) meant for later.
void FolderListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// The list is narrow in the dialogs and a long name is cut at its edge: the
// tooltip tells it whole.
void FolderListBox::addEntry(const QIcon &icon, int depth, const QString &name)
{
    auto *item = new QListWidgetItem(icon, QString(qsizetype(depth) * 2, QLatin1Char(' ')) + name);
    item->setToolTip(name);
    addItem(item);
}

void FolderListBox::rebuild()
{
    clear();
    m_folders.clear();
    static const QFileIconProvider icons;
    const QIcon folderIcon = icons.icon(QFileIconProvider::Folder);
    const QStringList chain = ancestorsOf(m_path);
    int depth = 0;
    for (const QString &folder : chain) {
        addEntry(folderIcon, depth, depth == 0 ? folder : QDir(folder).dirName());
        m_folders << folder;
        ++depth;
    }
    setCurrentRow(int(m_folders.size()) - 1);
    const QStringList subfolders =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subfolders) {
        addEntry(folderIcon, depth, sub);
        m_folders << QDir(m_path).filePath(sub);
    }
}

} // namespace tervolo
