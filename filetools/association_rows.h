#pragma once

#include "libs/settings/registry_types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tervolo {

class AssociationMirror;

// One picture type of the association dialog (Form17).
struct AssociationType {
    const char *extension; // ".bmp"
    const char *progId;    // "Qorvel_BMP"
    int iconIndex;         // the document icon in the executable; 0 where the file is its own icon
    const char *caption;   // the row's check box
};

// The nine rows in the dialog's order; the index is the row (the index of
// Check1, Text1, CBut and Image1).
inline constexpr std::array<AssociationType, 9> associationTypes{{
    {".bmp", "Qorvel_BMP", 28, "Bitmap Image (*.bmp)"},
    {".gif", "Qorvel_GIF", 29, "Graphical Interchange Format (*.gif)"},
    {".jpg", "Qorvel_JPG", 30, " JPG (*.jpg)"},
    {".wmf", "Qorvel_WMF", 31, "Windows metafile (*.wmf)"},
    {".emf", "Qorvel_EMF", 32, "Windows Extended Metafile (*.emf)"},
    {".ico", "Qorvel_ICO", 0, "Icon file(*.ico)"},
    {".cur", "Qorvel_CUR", 0, "Cursor file (*.cur)"},
    {".kyv", "Qorvel_KYV", 33, "Tervolo file(*.kyv)"},
    {".jpe", "Qorvel_JPE", 34, "JPE (*.jpe)"},
}};

// What one row shows.
struct AssociationRowState {
    bool ticked = false;
    QString editProgram; // the row's locked text box: the program of the Edit command
    QString editCommand; // the whole Edit command (the box's Tag); "" when the type has none

    // "Edit with..." is live only while the row is ticked.
    bool editButtonEnabled() const { return ticked; }
};

// The command line a registration starts a program with: the program in
// quotes (so a path with blanks survives), a blank, and "%1" in quotes.
QString associationCommand(const QString &program);
// What the Open-with dialog's Edit-with mode does to the row it was opened for;
// a program for a terminal is started by the terminal given.
void setEditProgram(AssociationRowState &row, const QString &program, const QStringList &terminal = {});

// The text for a registry result code; "" for 2 (a key that is not there is
// no failure) and for 0.
QString registryErrorMessage(long code);

// The executable that registrations start: the program folder's tervix.
QString associationProgram();

// The registrations under the classes root that make the program open the
// nine types, read and written as the association dialog does.
//
// How the window (Form17) uses it:
//   - load: rows = readAll(mirror); tick each box and
//     enable its "Edit with..." button from the row; a box's click sets
//     `ticked` and the button's state.
//   - "Edit with...": EditWithIndex = the row, then the Open-with dialog in
//     its Edit-with mode calls setEditProgram() on that row.
//   - OK: commitAssociations() (it reports failures itself), then unload.
//   - Help: ShowHelpTopic("set file association").
class FileAssociations {
public:
    // program: the executable the registrations start.
    explicit FileAssociations(QString program = associationProgram());
    virtual ~FileAssociations();
    FileAssociations(const FileAssociations &) = delete;
    FileAssociations &operator=(const FileAssociations &) = delete;

    const QString &program() const { return m_program; }

    // Ticked only when the extension names the ProgID (exactly) and the
    // ProgID's open command starts this program, in the quoted form that
    // CreateAssociation writes or the unquoted one of older registrations.
    // A ticked row carries its Edit command. Unreadable keys leave it unticked.
    AssociationRowState ReadAssociation(const QString &extension, const QString &progId) const;
    // The nine rows; where the desktop (nullptr: not asked) tells that
    // another program has since become the default for a type, its row
    // shows unticked, its Edit program kept for a tick that brings it back.
    QList<AssociationRowState> readAll(const AssociationMirror *desktop = nullptr) const;

    // Write (ticked row) and remove (unticked row) one type's registration.
    // A failure to create or open a key throws RuntimeError 660 with
    // RegErrMsg() as its description; removing a registration that is not
    // there is no failure. Removal deletes only keys under the ProgID (keys
    // that still hold other subkeys stay) and clears the extension's value
    // only when it names this ProgID.
    void CreateAssociation(const QString &extension, const QString &progId, int iconIndex, const QString &editCommand);
    void RemoveAssociation(const QString &extension, const QString &progId);

    // The message of the last registry failure.
    const QString &RegErrMsg() const { return m_regErrMsg; }

protected:
    // Opens (create false) or creates a key under the classes root with full
    // access. Tests override it to inject registry failures.
    virtual long openKey(const QString &subKey, bool create, registry::HKEY *key);

private:
    void RaiseRegError(long code);
    void setDefaultValue(const QString &subKey, const QString &text);
    void clearDefaultValue(const QString &subKey);

    QString m_program;
    QString m_regErrMsg;
};

// The dialog's OK: rows 0 to 8 in order, a ticked row written, an unticked
// one removed. The first failure stops the loop, so the rows after it are not
// touched, and is shown (critical icon, "Error", RegErrMsg() for error 660,
// else the error's description). The desktop (mirror may be nullptr) is then
// told about the rows that were done; what it could not do is shown too.
// Returns how many rows were done (9 when all went well).
int commitAssociations(FileAssociations &associations, const QList<AssociationRowState> &rows,
                       AssociationMirror *mirror);

} // namespace tervolo
