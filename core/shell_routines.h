#pragma once

#include "libs/settings/registry.h"

#include <QPixmap>
#include <QString>

class QWidget;

namespace tervolo {

// A registry text value ("" for any failure) without its terminating NUL.
// The first form creates the key when it is missing.
QString CreateKeyGetString(registry::HKEY root, const QString &subKey, const QString &valueName);
QString OpenKeyGetString(registry::HKEY root, const QString &subKey, const QString &valueName);

// The generic file icon (16 or 32 pixels), for files the desktop has no icon for.
QPixmap genericFileIcon(int side = 16);

// Paints the file type's large icon (32 x 32) at (0, 0) of the picture box,
// or the generic file icon when the desktop has none.
void DrawFileIcon(const QString &path, QPixmap &pictureBox);
// Paints the small icon (16 x 16) at (1, 3) of the picture box.
void DrawSmallFileIcon(const QString &path, QPixmap &pictureBox);

// Opens a document, folder or link with the desktop's program for it, or
// starts a program with the parameters as one argument. A failure shows
// "Unable to start the requested application".
void RunFile(QWidget *owner, const QString &file, const QString &parameters);

} // namespace tervolo
