#pragma once

#include <QString>
#include <QStringList>

namespace tervolo {

// The extensions of the pictures that the program lists and opens, lower
// case, in the order of the file list's pattern. What a file holds decides
// how it is read; its extension decides whether it is offered at all.
const QStringList &pictureExtensions();
// "*.bmp;*.ico;..." for the file list.
QString picturePattern();
// Whether a lower-case extension (without its dot) is one of them.
bool isPictureExtension(const QString &extension);
// The extension of the password-protected container, which the program
// opens beside the pictures.
QString containerExtension();

} // namespace tervolo
