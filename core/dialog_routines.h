#pragma once

#include "libs/runtime/runtime_error.h"
#include "platform/forms/window_border.h"

#include <QString>

#include <functional>

class QDialog;
class QLineEdit;
class QPainter;
class QRect;
class QWidget;

namespace tervolo {

class FileListBox;
class FolderListBox;

// Flies the animated rectangle from `from` to `to` and returns once it has
// landed; meanwhile the program's windows take no input, as they take none
// while the window it flies to is open.
void flyRectangleUntilLanded(const QRect &from, const QRect &to);
// Shows a dialog modally after a rectangle has flown to it from a window
// (the main window's road) or from the button that opened it.
void ShowFormAnimated(QWidget &from, QDialog &form);
void ShowFormZoomed(QWidget &button, QDialog &form);

// The raised edge around a dialog's client area; dialogs draw it when they paint.
void DrawFormEdge(QPainter &painter, const QRect &clientRect);
// A display-only text box: locked, on the button face's background.
void lockTextBox(QLineEdit &box);

// Reports an error of a window's load and closes that window for good.
void ReportLoadError(QWidget &form, const RuntimeError &error);
// Runs a window's load; on an error reports it through ReportLoadError and
// returns false. The caller must then forget the window.
bool loadOrReport(QWidget &form, const std::function<void()> &load);

// Closes every top-level window of the program but `except` (the main window
// that is closing, or nullptr for all of them).
void UnloadAllWindows(const QWidget *except);

// Makes the list's tooltip the name of the entry under the pointer (twips,
// relative to the list), or "" when there is none.
void ShowListToolTip(FileListBox &list, double xTwips, double yTwips);

// True (after telling the user) when the name holds a character that a file
// or folder name cannot have; kind is "file" or "folder".
bool ValidateName(const QString &name, const QString &kind);

// Asks for a name and creates that folder under the list's folder, which then
// shows it.
void CreateNewFolder(FolderListBox &list);

} // namespace tervolo
