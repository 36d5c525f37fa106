#pragma once

#include <QString>

#include <optional>
#include <span>

namespace tervolo {

class Form1;

// One entry of the Open dialog's filter: what the dialog shows and lists, and
// the pattern the main file list takes when the entry was chosen.
struct OpenFilter {
    const char *description;
    const char *dialogPattern;
    const char *listPattern;
};

// The nine entries, in the dialog's order (1-based as the dialog counts).
std::span<const OpenFilter> openFilters();
// The whole filter string: description and pattern of each entry, "|" between.
QString openDialogFilter();
// The list pattern of the entry at a 1-based index; nothing for any other index.
std::optional<QString> listPatternForFilter(int filterIndex);
// The pattern the list takes for an opened file: the chosen entry's (else
// `current`), unless it lists containers when the file is none or the other
// way round; then the pattern that lists the file's own kind.
QString listPatternForOpened(int filterIndex, bool container, const QString &current);

// File > Open: picks a picture or a container anywhere, shows it at once and
// lists its folder with the pattern of the chosen filter (that of the file's
// own kind when the filter lists the other kind). The next opening
// starts in the list's folder with the filter chosen last. A file that cannot
// be shown is told once, and the picture, the list with its pattern, the
// panels and the commands stay as they were.
class OpenCommand {
public:
    explicit OpenCommand(Form1 &form) : m_form(form) {}

    void menu1o_Click();

private:
    // False when the file could not be shown (after its message).
    bool show(const QString &name, const QString &listPattern);

    Form1 &m_form;
    int m_filterIndex = 1;
};

} // namespace tervolo
