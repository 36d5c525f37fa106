#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervolo {

class ProgramRunner;

// One row of the association dialog: a picture type and whether the program
// is to open it.
struct AssociationRow {
    QString extension; // ".bmp"
    bool ticked = false;
};

// What the desktop's default for one MIME type becomes.
struct MimeDefault {
    QString mimeType;
    bool ours = false; // true: the program becomes the default; false: it stops being one

    bool operator==(const MimeDefault &) const = default;
};

// The desktop's MIME type of an extension the dialog offers; "" for others.
QString desktopMimeType(const QString &extension);

// Several extensions share a MIME type (".jpg" and ".jpe" are both
// image/jpeg): a type becomes ours when any of its rows is ticked and stops
// being ours only when every one of its rows is unticked. One entry per type,
// in the order of the rows; types of rows not given stay as they are.
QList<MimeDefault> desktopDefaults(const QList<AssociationRow> &rows);

// The desktop side of the file associations, behind an interface that
// window tests replace.
class AssociationMirror {
public:
    virtual ~AssociationMirror();
    // Makes the desktop agree with the rows; programPath is the executable
    // the associations start. Returns what went wrong, empty when all went well.
    virtual QStringList apply(const QList<AssociationRow> &rows, const QString &programPath) = 0;
    // Whether the desktop still opens the type of an extension with the
    // program; nullopt where this mirror cannot tell.
    virtual std::optional<bool> isOurDefault(const QString &extension) const;
};

// Writes $XDG_DATA_HOME/applications/tervolo.desktop, the defaults in
// $XDG_CONFIG_HOME/mimeapps.list and the .kyv type under
// $XDG_DATA_HOME/mime/packages, then lets the desktop's databases catch up.
class DesktopAssociationMirror : public AssociationMirror {
public:
    explicit DesktopAssociationMirror(ProgramRunner &runner) : m_runner(runner) {}
    QStringList apply(const QList<AssociationRow> &rows, const QString &programPath) override;
    // Another program made the default since (the user, another program's
    // own association dialog) is no longer ours.
    std::optional<bool> isOurDefault(const QString &extension) const override;

private:
    ProgramRunner &m_runner;
};

// The desktop file id of the program's associations.
QString associationDesktopId();
// The content of tervolo.desktop for a program.
QByteArray associationDesktopEntry(const QString &programPath);
// The MIME package that defines the .kyv type.
QByteArray containerMimePackage();

} // namespace tervolo
