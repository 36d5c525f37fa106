/*
 * Keeps the full-screen view's snapshot of a folder's names with the selected index, moves through
 * it by hand or round and round, and maps raw key events to view actions.
 */
#include "modes/full_screen_navigation.h"

#include "platform/forms/file_list_box.h"
#include "platform/forms/key_codes.h"
#include "platform/picture/picture_preparer.h"

#include <QDir>

namespace tervolo {

void FullScreenList::open(const QString &folder, const QString &pattern, const QString &selectedName, int selectedIndex)
{
    m_folder = folder;
    m_names = readFolderEntries(folder, pattern);
    // When the name is not found (a negative index), the old place is used only if it still falls
    // inside the newly read list.
    m_index = indexOfName(m_names, selectedName);
    if (m_index < 0 && selectedIndex >= 0 && selectedIndex < count())
        m_index = selectedIndex;
}

QString FullScreenList::fileName() const { return m_index >= 0 ? m_names.value(m_index) : QString(); }

QString FullScreenList::path() const
{
    const QString name = fileName();
    return name.isEmpty() ? QString() : QDir(m_folder).filePath(name);
}

QStringList FullScreenList::neighbourPaths(bool wrap) const
{
    QStringList paths;
    for (const int index : neighbourIndexes(m_index, count(), wrap))
        paths.append(QDir(m_folder).filePath(m_names.value(index)));
    return paths;
}

bool FullScreenList::next()
{
    // This also refuses at the last entry, and on an empty list with nothing selected, since -1 >=
    // -1.
    if (m_index >= count() - 1)
        return false;
    ++m_index;
    return true;
}

bool FullScreenList::previous()
{
    if (m_index <= 0 || count() == 0)
        return false;
    --m_index;
    return true;
}

bool FullScreenList::slideStep()
{
    if (count() == 0)
        return false;
    // With no selection (-1) the first step lands on entry 0; with three entries, index 2 goes
    // back to 0.
    m_index = m_index < count() - 1 ? m_index + 1 : 0;
    return true;
}

ViewKey viewKey(int keyCode, bool pressed, bool autoRepeat)
{
    // Repeats are dropped before presses and releases are told apart, so a held key never acts
    // twice.
    if (autoRepeat)
        return ViewKey::None;
    if (pressed) {
        if (keyCode == KeyPause)
            return ViewKey::SlideShow;
        if (keyCode == KeyF2)
            return ViewKey::Close;
        return ViewKey::None;
    }
    if (keyCode == KeySpace)
        return ViewKey::Next;
    if (keyCode == KeyBackspace)
        return ViewKey::Previous;
    return ViewKey::None;
}

} // namespace tervolo
