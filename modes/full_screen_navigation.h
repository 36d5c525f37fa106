#pragma once

#include <QString>
#include <QStringList>

namespace tervolo {

// The full-screen view's own copy of the main list: the folder's names as
// read when the view opens, and the entry on show. Its indexes are the main
// list's as long as the folder has not changed.
class FullScreenList {
public:
    // Reads the folder with the pattern and selects the main list's entry:
    // by its name, or, when the folder no longer holds that name, by its
    // place if the folder still reaches that far.
    void open(const QString &folder, const QString &pattern, const QString &selectedName, int selectedIndex);

    int index() const { return m_index; }
    int count() const { return int(m_names.size()); }
    // The selected entry's name and full path; "" when none is selected.
    QString fileName() const;
    QString path() const;

    // The paths of the entries beside the selected one, the next first (the
    // first entry after the last when the steps go round).
    QStringList neighbourPaths(bool wrap) const;

    // By hand the list ends at either end: false, and nothing changes. The
    // slide show goes round from the last entry to the first; false only
    // for an empty list.
    bool next();
    bool previous();
    bool slideStep();

private:
    QString m_folder;
    QStringList m_names;
    int m_index = -1;
};

// What a key does in the full-screen view. Pause and F2 act when pressed,
// Space and Backspace when released; a held key acts once, as its repeats
// are no presses and no releases. Every other key, Escape too, does nothing.
enum class ViewKey { None, SlideShow, Close, Next, Previous };
ViewKey viewKey(int keyCode, bool pressed, bool autoRepeat);

} // namespace tervolo
