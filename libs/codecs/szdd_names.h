#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Names of compressed files: `compress -r photo.bmp` writes photo.bm_ and
// keeps the 'p' in the header; expanding gives photo.bmp back. Files from
// compressors that keep no character (mscompress's photo.bmp_) lose the "_".
// Names are file names without a folder; the extension is the text after the
// last dot.
namespace tervolo::szdd {

// A replaced character becomes part of a file name only when it is an ASCII
// letter or digit.
bool isStorableCharacter(char c);

struct CompressedName {
    QString name;           // photo.bm_
    char replacedCharacter; // 'p'
};

// The name `compress -r` writes, or nullopt when the name has no extension,
// its extension already ends in "_", or its last character is no letter or
// digit.
std::optional<CompressedName> compressedName(const QString &fileName);

struct ExpandedName {
    // The whole name; when needsExtension, the part before the extension that
    // the user may let the program assume.
    QString name;
    bool needsExtension = false;
    // When needsExtension: the short extension, upper-cased, to look up with
    // assumedExtension ("BM" for photo.bm_ without a stored character).
    QString key;
};

// The name a file expands to, from its own name and its first bytes (ten are
// enough: the signature, the mode and the stored character). A file
// without the SZDD signature keeps its name (it is copied unchanged). A
// compressed one has its final "_" replaced by the stored character, in the
// letter case of the name's last letter, or dropped when no usable character
// is stored. An extension shorter than three characters is left for the
// user's answer.
ExpandedName expandedName(const QString &fileName, QByteArrayView head);

// The extension assumed for a two-letter key ("BM" -> "BMP", "KY" -> "KYV"),
// nullopt for a key the table does not hold.
std::optional<QString> assumedExtension(const QString &key);

} // namespace tervolo::szdd
