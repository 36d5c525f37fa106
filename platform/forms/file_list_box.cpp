#include "platform/forms/file_list_box.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tervolo {

QStringList readFolderEntries(const QString &folder, const QString &pattern)
{
    if (folder.isEmpty())
        return {};
    QStringList filters = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &filter : filters)
        filter = filter.trimmed();
    // The runtime's "*.*" also matches names without a dot.
    if (filters.isEmpty() || filters.contains(QStringLiteral("*.*")))
        filters = QStringList{QStringLiteral("*")};
    QDir dir(folder);
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

int indexOfName(const QStringList &names, const QString &name)
{
    if (name.isEmpty())
        return -1;
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

FileListBox::FileListBox(QWidget *parent, bool extendedSelection) : QListWidget(parent), m_extended(extendedSelection)
{
    setSelectionMode(extendedSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setMouseTracking(true);
    m_path = QDir::currentPath();
    reload();
}

void FileListBox::setPath(const QString &folder)
{
    m_path = folder;
    reload();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    reload();
}

void FileListBox::Refresh() { reload(); }

void FileListBox::reload()
{
    m_entries = readFolderEntries(m_path, m_pattern);
    m_listIndex = -1;
    clear();
    addItems(m_entries);
}

void FileListBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        return;
    m_listIndex = index;
    showSelection();
    if (index >= 0)
        Q_EMIT Click();
}

void FileListBox::showSelection()
{
    const QSignalBlocker blocker(this);
    if (m_listIndex < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(m_listIndex);
    scrollToItem(item(m_listIndex));
}

bool FileListBox::Selected(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry && entry->isSelected();
}

void FileListBox::setSelected(int index, bool selected)
{
    if (QListWidgetItem *entry = item(index))
        entry->setSelected(selected);
}

QStringList FileListBox::selectedNames() const
{
    QStringList names;
    for (int i = 0; i < ListCount(); ++i) {
        if (Selected(i))
            names << List(i);
    }
    return names;
}

int FileListBox::findName(const QString &name) const { return indexOfName(m_entries, name); }

int FileListBox::itemFromPoint(const QPoint &point) const
{
    const QListWidgetItem *hit = itemAt(point);
    return hit ? row(hit) : -1;
}

// The selection moves only through ListIndex, so that what is highlighted
// is always what the viewer shows: no drag-selection, no right-button moves.
// A list of several choices keeps the view's own rules.
void FileListBox::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT MouseMove(event->buttons(), event->position().toPoint());
    if (m_extended || event->buttons() == Qt::NoButton)
        QListWidget::mouseMoveEvent(event);
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    if (m_extended) {
        QListWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int hit = itemFromPoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit >= 0)
        setListIndex(hit);
    event->accept();
}

void FileListBox::keyboardSearch(const QString &search)
{
    if (m_extended) {
        QListWidget::keyboardSearch(search);
        return;
    }
    if (search.isEmpty())
        return;
    // The next entry after the selected one that starts so, round the list.
    for (int step = 1; step <= ListCount(); ++step) {
        const int at = (m_listIndex + step + ListCount()) % ListCount();
        if (m_entries.at(at).startsWith(search, Qt::CaseInsensitive)) {
            if (at != m_listIndex)
                setListIndex(at);
            return;
        }
    }
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    if (m_extended) {
        QListWidget::keyPressEvent(event);
        return;
    }
    int target = m_listIndex;
    const int page = qMax(1, viewport()->height() / qMax(1, sizeHintForRow(0)) - 1);
    switch (event->key()) {
    case Qt::Key_Up: target = qMax(0, m_listIndex - 1); break;
    case Qt::Key_Down: target = qMin(ListCount() - 1, m_listIndex + 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = ListCount() - 1; break;
    case Qt::Key_PageUp: target = qMax(0, m_listIndex - page); break;
    case Qt::Key_PageDown: target = qMin(ListCount() - 1, m_listIndex + page); break;
    case Qt::Key_Space:
    case Qt::Key_Select:
        // The window's keys step through the pictures; the list must not
        // select its current row behind ListIndex's back.
        event->ignore();
        return;
    default: QListWidget::keyPressEvent(event); return;
    }
    if (ListCount() > 0 && target != m_listIndex)
        setListIndex(target);
    event->accept();
}

} // namespace tervolo
