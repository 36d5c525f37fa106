/*
 * Answers prompts when no user is present. Messages and input prompts are written to standard
 * error as "title: text". A message box returns the answer of its default button. Input boxes,
 * file, folder and colour choosers and the printer dialog all return their cancelled value, so
 * nothing ever blocks on a modal dialog.
 */
#include "platform/prompts/unattended_prompts.h"

#include "platform/prompts/desktop_prompts.h"

#include <QTextStream>

namespace tervolo {
namespace {

void tell(const QString &title, const QString &text)
{
    QTextStream err(stderr);
    err << title << ": " << text << '\n';
}

} // namespace

int UnattendedPrompts::messageBox(QWidget *, const QString &text, int style, const QString &title)
{
    tell(title, text);
    // Returns what pressing Enter would return, so a window that branches on the answer takes its
    // default path.
    return defaultAnswer(style);
}

std::optional<QString> UnattendedPrompts::inputBox(QWidget *, const QString &prompt, const QString &title,
                                                   const QString &)
{
    tell(title, prompt);
    return std::nullopt;
}

FileDialogAnswer UnattendedPrompts::openFile(QWidget *, const FileDialogRequest &) { return {}; }
FileDialogAnswer UnattendedPrompts::saveFile(QWidget *, const FileDialogRequest &) { return {}; }
QString UnattendedPrompts::chooseFolder(QWidget *, const QString &, const QString &) { return {}; }
std::optional<QColor> UnattendedPrompts::chooseColor(QWidget *, const QColor &, const QString &)
{
    return std::nullopt;
}
bool UnattendedPrompts::choosePrinter(QWidget *, QPrinter &) { return false; }

} // namespace tervolo
