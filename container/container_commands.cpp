/*
 * Routes the main window's KYV container menu commands to KyvFileOperations and answers that
 * object's password questions through one Form18 dialog, which is created when first needed and
 * then reused. MMKyve, MKyvOriginal, askPassword and askNewPassword each load the dialog, set its
 * PassMode and caption, and run it modally. The operations reach askPassword and askNewPassword
 * through the PasswordQuestions interface that this class implements. wireContainerCommands
 * creates the object as a child of the main window, binds the four menu handlers, and installs the
 * viewer's decoder unless one is already there. The destructor removes only a decoder that this
 * object installed.
 */
#include "container/container_commands.h"

#include "container/kyv_viewing.h"
#include "container/password_dialog.h"
#include "core/dialog_routines.h"
#include "libs/runtime/runtime_error.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

#include <QGroupBox>

namespace tervolo {
namespace {

constexpr double CreateClientHeight = 3580;
// The decode layout is given as the whole window's 4000 twips; a fixed
// dialog's caption and borders take about 375 of them.
constexpr double DecodeClientHeight = 4000 - 375;

// Shows a RuntimeError's description in a critical message box, so an error thrown by the
// operations ends as a message instead of leaving the click handler.
void reportError(const RuntimeError &error) { MsgBox(error.description(), vbCritical, QStringLiteral("Error")); }

} // namespace

// The form is the QObject parent, so Qt deletes this object with the main window. m_operations
// receives this object as its PasswordQuestions, which is how its password checks reach the dialog
// below.
ContainerCommands::ContainerCommands(Form1 &form, SharedState &shared)
    : QObject(&form), m_form(form), m_shared(shared), m_operations(shared, *this), m_open(form)
{
}

ContainerCommands::~ContainerCommands()
{
    // The decoder captures this object, so it is cleared only when wireContainerCommands installed
    // it; a decoder installed earlier is left alone.
    if (m_decodesForViewer)
        setKyvViewDecoder(nullptr);
}

Form18 *ContainerCommands::passwordDialog() const { return m_form18; }

Form18 *ContainerCommands::loadPasswordDialog()
{
    // m_form18 is a QPointer, so it reads null again once the dialog is destroyed, and the next
    // call builds a new one.
    if (!m_form18)
        m_form18 = new Form18(m_form, m_shared, m_operations, &m_form);
    // Form_Load runs on every call, not only after creation. When loadOrReport reports a failure,
    // the pointer is dropped so that a half-loaded dialog is not handed out.
    if (!loadOrReport(*m_form18, [this] { m_form18->Form_Load(); })) {
        m_form18 = nullptr;
        return nullptr;
    }
    return m_form18;
}

void ContainerCommands::MMKyve_Click()
{
    Form18 *dialog = loadPasswordDialog();
    if (!dialog)
        return;
    dialog->PassMode = 0;
    dialog->setClientHeight(CreateClientHeight);
    dialog->setWindowTitle(QStringLiteral("Make KYV file"));
    dialog->exec();
}

void ContainerCommands::MKyvOriginal_Click()
{
    try {
        // A file that is no container is told so before any password is asked.
        const std::optional<QString> stored = m_operations.storedPassword(m_form.Caption());
        if (!stored)
            return;
        Form18 *dialog = loadPasswordDialog();
        if (!dialog)
            return;
        dialog->PassMode = 2;
        dialog->FilePassword = *stored;
        dialog->setClientHeight(DecodeClientHeight);
        dialog->setWindowTitle(QStringLiteral("Create original file"));
        dialog->exec();
    } catch (const RuntimeError &error) {
        reportError(error);
    }
}

void ContainerCommands::MPassChanger_Click()
{
    try {
        // A RuntimeError from reading, rekeying or writing the container is shown by reportError
        // below.
        m_operations.ChangeKyvPassword(m_form.Caption());
    } catch (const RuntimeError &error) {
        reportError(error);
    }
}

// A question that comes while the dialog is open already (from its own OK,
// when the file changed meanwhile) finds no dialog to ask with: not given.
void ContainerCommands::askPassword(const QString &container, const QString &stored)
{
    if (m_form18 && m_form18->isVisible())
        return;
    Form18 *dialog = loadPasswordDialog();
    if (!dialog)
        return;
    dialog->PassMode = 1;
    dialog->FilePassword = stored;
    dialog->setContainerCaption(container);
    dialog->exec();
}

std::optional<QString> ContainerCommands::askNewPassword(const QString &container)
{
    if (m_form18 && m_form18->isVisible())
        return std::nullopt;
    Form18 *dialog = loadPasswordDialog();
    if (!dialog)
        return std::nullopt;
    dialog->PassMode = 4;
    dialog->Frame2().setTitle(QStringLiteral("Enter your new password"));
    dialog->setContainerCaption(container);
    dialog->exec();
    // The answer is whatever the dialog holds after exec returns; ChangeKyvPassword stops without
    // writing when it is nullopt.
    return dialog->newPassword();
}

ContainerCommands &wireContainerCommands(Form1 &form, SharedState &shared)
{
    // The form owns this object through its QObject parent, so the returned reference stays valid
    // as long as the window exists.
    auto *commands = new ContainerCommands(form, shared);
    CommandSet &set = form.commands();
    set.setHandler(MenuItem::menu1o, [commands] { commands->menu1o_Click(); });
    set.setHandler(MenuItem::MMKyve, [commands] { commands->MMKyve_Click(); });
    set.setHandler(MenuItem::MKyvOriginal, [commands] { commands->MKyvOriginal_Click(); });
    set.setHandler(MenuItem::MPassChanger, [commands] { commands->MPassChanger_Click(); });
    // A decoder installed before (a test's stand-in) stays.
    if (!kyvViewDecoderInstalled()) {
        // The lambda holds a raw pointer; because the destructor removes this decoder, the viewer
        // cannot call it after the object is gone.
        setKyvViewDecoder([commands](const QString &path) { return commands->operations().decodeForViewing(path); });
        commands->m_decodesForViewer = true;
    }
    return *commands;
}

} // namespace tervolo
