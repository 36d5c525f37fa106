#pragma once

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>

namespace tervolo {

class DesktopApplications;

// The attribute boxes of the Properties dialog. Hidden is a leading dot of
// the name: shown, never set. Archive lives in an extended attribute, which
// not every file system keeps.
struct AttributeBoxes {
    bool readOnly = false;
    bool hidden = false;
    bool archive = false;
    bool archiveEnabled = false; // the file system keeps it and Samba's own record does not

    bool operator==(const AttributeBoxes &) const = default;
};

// Everything the Properties dialog (Form10) shows of one file.
struct FileProperties {
    bool found = false; // false: the file is gone and every text stays empty
    QString path;       // Text1
    QString typeName;   // Label4
    QString sizeText;   // Label2
    QString created;    // Label5; "" where the file system keeps no birth time
    QString modified;   // Label6
    QString accessed;   // Label7
    QString program;    // Text2: the associated program, or NoAssociatedProgram
    AttributeBoxes attributes;
};

inline constexpr const char *NoAssociatedProgram = "No associated application.";

// How the windows use these:
//   - the main window's Mprop_Click: when propertiesCanOpen(caption) the
//     dialog opens; otherwise T_F1(False) and Image2 shrinks to 1 x 1.
//   - Form10's load: pause the slide show, then readProperties() with the
//     caption and status panel 2's text; fill the controls; draw the icon of
//     `program` into Picture1 (the fallback image for NoAssociatedProgram)
//     and of the path into Picture2; Check2 (hidden) stays disabled, Check3
//     (archive) disabled unless archiveEnabled.
//   - OK: writeAttributeChanges(path, loaded boxes, boxes as the user left
//     them), then unload. Cancel writes nothing.

// False, after the message "File not found", when the file is gone.
bool propertiesCanOpen(const QString &path);

// " 2048  byte": the number text of the size and two blanks before "byte".
QString sizeText(qint64 bytes);
// The type name for an extension ("bmp", any case); "" for the others.
QString typeName(const QString &extension);
// The program that opens the file: the program of our own registration of
// its extension (when that program exists), else the desktop's default;
// NoAssociatedProgram when there is none.
QString associatedProgram(const QString &path, const DesktopApplications &applications);
AttributeBoxes readAttributeBoxes(const QString &path);

FileProperties readProperties(const QString &path, const QString &extension, const DesktopApplications &applications,
                              const QLocale &locale = QLocale(), const QTimeZone &zone = QTimeZone::systemTimeZone());

// Writes only the boxes the user changed (read-only, archive) onto the
// file's attributes as they are now; every other attribute stays. Nothing
// is written when nothing changed. A failure (the file vanished, no right)
// is shown and gives false.
bool writeAttributeChanges(const QString &path, const AttributeBoxes &loaded, const AttributeBoxes &chosen);

} // namespace tervolo
