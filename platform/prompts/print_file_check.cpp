#include "platform/prompts/print_file_check.h"

#include "libs/runtime/runtime_error.h"
#include "libs/settings/safe_file.h"
#include "platform/prompts/prompt_service.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

// Never over a file that took the name meanwhile.
bool putBack(const QByteArray &aside, const QByteArray &name) { return renameWithoutReplacing(aside, name) == 0; }

} // namespace

// By the name's bytes as Qt's file classes make them: the ones the dialog's
// check will open.
LinkStandIn::LinkStandIn(const QString &name) : m_name(QFile::encodeName(name))
{
    struct stat st {};
    if (name.isEmpty() || ::lstat(m_name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return;
    QByteArray aside = siblingNamePattern(m_name, true);
    const int held = ::mkostemp(aside.data(), O_CLOEXEC);
    if (held < 0) {
        m_error = errno;
        return;
    }
    ::close(held);
    // Over the empty file just made for the purpose, so that no other name is taken.
    if (::rename(m_name.constData(), aside.constData()) != 0) {
        m_error = errno;
        ::unlink(aside.constData());
        return;
    }
    const int standIn = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat made {};
    if (standIn < 0 || ::fstat(standIn, &made) != 0) {
        m_error = errno;
        if (standIn >= 0) {
            ::close(standIn);
            ::unlink(m_name.constData());
        }
        putBack(aside, m_name);
        return;
    }
    m_standIn = standIn;
    m_device = made.st_dev;
    m_inode = made.st_ino;
    m_aside = aside;
}

LinkStandIn::~LinkStandIn() { restore(); }

void LinkStandIn::restore()
{
    if (m_aside.isEmpty())
        return;
    struct stat st {};
    if (::lstat(m_name.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(m_name.constData());
    ::close(m_standIn);
    m_standIn = -1;
    // When someone took the name meanwhile, the link keeps its other name
    // rather than replace their file.
    putBack(m_aside, m_name);
    m_aside.clear();
}

void keepFileCheckOffLinks(QPrintDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!buttons || !fileName)
        return;
    // OK runs the dialog's private check, which accepts the dialog when it
    // passes; it is taken over so that it runs with the link aside.
    if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName] {
        // The box is enabled while the dialog prints to a file.
        const QString name = fileName->isEnabled() ? fileName->text() : QString();
        const auto standIn = std::make_shared<LinkStandIn>(name);
        if (standIn->error() != 0) {
            MsgBox(QStringLiteral("%1 is a link that cannot be replaced: %2.\nPlease choose a different file name.")
                       .arg(name, errorDescription(errorNumberOfWrite(standIn->error()))),
                   vbExclamation, dialog.windowTitle());
            return;
        }
        // The check asks its questions only after it has opened the name: the
        // link comes back as soon as one is up.
        if (standIn->standing())
            QTimer::singleShot(0, &dialog, [standIn] { standIn->restore(); });
        QMetaObject::invokeMethod(&dialog, "_q_checkFields", Qt::DirectConnection);
        standIn->restore();
    });
}

} // namespace tervolo
