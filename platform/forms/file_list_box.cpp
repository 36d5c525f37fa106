#include "platform/forms/file_list_box.h"

#include "libs/settings/text_codec.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace tervolo {

namespace {

// One of the ";"-separated patterns. "*.ext", the common kind, is a plain
// test of the name's end; others go through a wildcard expression.
class NamePattern {
public:
    explicit NamePattern(const QString &pattern)
    {
        // The runtime's "*.*" also matches names without a dot.
        if (pattern == QStringLiteral("*") || pattern == QStringLiteral("*.*")) {
            m_all = true;
        } else if (pattern.startsWith(QLatin1Char('*')) && !hasWildcards(pattern.mid(1))) {
            m_suffix = pattern.mid(1);
        } else {
            m_expression = QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                              QRegularExpression::CaseInsensitiveOption);
        }
    }

    bool matches(const QString &name) const
    {
        if (m_all)
            return true;
        if (m_expression.pattern().isEmpty())
            return name.endsWith(m_suffix, Qt::CaseInsensitive);
        return m_expression.match(name).hasMatch();
    }

private:
    static bool hasWildcards(const QString &text)
    {
        return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('['));
    }

    bool m_all = false;
    QString m_suffix;
    QRegularExpression m_expression;
};

std::vector<NamePattern> namePatterns(const QString &pattern)
{
    std::vector<NamePattern> patterns;
    for (const QString &part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            patterns.emplace_back(trimmed);
    }
    if (patterns.empty())
        patterns.emplace_back(QStringLiteral("*"));
    return patterns;
}

// Regular files and links to them; the entry's type saves a look at most.
bool isListedFile(DIR *dir, const dirent &entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(::dirfd(dir), entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// Read with the system's own calls: Qt's folder listing leaves out every name
// that is no valid UTF-8, and such a file would silently be missing.
QStringList readFolderEntries(const QString &folder, const QString &pattern)
{
    if (folder.isEmpty())
        return {};
    DIR *dir = ::opendir(toNativeName(folder).constData());
    if (!dir)
        return {};
    const std::vector<NamePattern> patterns = namePatterns(pattern);
    // Sorted once, by a folded key made once per name.
    std::vector<std::pair<QString, QString>> found;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || !isListedFile(dir, *entry))
            continue;
        QString name = fromNativeName(QByteArrayView(entry->d_name));
        if (std::any_of(patterns.begin(), patterns.end(), [&](const NamePattern &p) { return p.matches(name); }))
            found.emplace_back(name.toCaseFolded(), std::move(name));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    QStringList names;
    names.reserve(qsizetype(found.size()));
    for (auto &[key, name] : found)
        names.append(std::move(name));
    return names;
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
}

void FileListBox::setPath(const QString &folder)
{
    m_path = folder;
    m_pathGiven = true;
    reload();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    m_patternGiven = true;
    reload();
}

void FileListBox::Refresh() { reload(); }

void FileListBox::reload()
{
    if (!m_pathGiven || !m_patternGiven)
        return;
    ++m_readCount;
    m_entries = readFolderEntries(m_path, m_pattern);
    m_listIndex = -1;
    clear();
    QStringList shown;
    shown.reserve(m_entries.size());
    for (const QString &name : std::as_const(m_entries))
        shown.append(displayedName(name));
    addItems(shown);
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
    scrollToSelection();
}

// A list that was hidden, or taller, when its selection moved scrolled for
// the size it had then.
void FileListBox::scrollToSelection()
{
    if (QListWidgetItem *selected = item(m_listIndex))
        scrollToItem(selected);
}

void FileListBox::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    scrollToSelection();
}

void FileListBox::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    scrollToSelection();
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
