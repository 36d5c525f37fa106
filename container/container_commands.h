#pragma once

#include "container/kyv_file_operations.h"
#include "container/open_command.h"

#include <QObject>
#include <QPointer>

namespace tervolo {

class Form1;
class Form18;
struct SharedState;

// The main window's container commands (Tools > KYV file) and its Open
// command, with the one password dialog they share, created on first use.
class ContainerCommands : public QObject, public PasswordQuestions {
    Q_OBJECT
public:
    ContainerCommands(Form1 &form, SharedState &shared);
    ~ContainerCommands() override;

    void MMKyve_Click();
    void MKyvOriginal_Click();
    void MPassChanger_Click();
    void menu1o_Click() { m_open.menu1o_Click(); }

    KyvFileOperations &operations() { return m_operations; }
    // The dialog, loaded; nullptr when its load failed (and was reported).
    Form18 *loadPasswordDialog();
    // The dialog as it is, nullptr before its first use.
    Form18 *passwordDialog() const;

    void askPassword(const QString &container, const QString &stored) override;
    std::optional<QString> askNewPassword(const QString &container) override;

private:
    Form1 &m_form;
    SharedState &m_shared;
    KyvFileOperations m_operations;
    OpenCommand m_open;
    QPointer<Form18> m_form18;
    bool m_decodesForViewer = false;

    friend ContainerCommands &wireContainerCommands(Form1 &form, SharedState &shared);
};

// Sets the handlers of the container and Open commands on the main window and
// lets the viewer decode containers through them. Returns the commands, which
// the main window owns.
ContainerCommands &wireContainerCommands(Form1 &form, SharedState &shared);

} // namespace tervolo
