#include "platform/prompts/print_file_check.h"

#include "libs/runtime/runtime_error.h"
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

// A hidden name beside the link, short enough that the suffix cannot make it
// too long; cut between characters so that it stays UTF-8.
QByteArray asidePattern(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray base = name.mid(slash + 1);
    qsizetype room = 200;
    while (room < base.size() && (uchar(base.at(room)) & 0xC0) == 0x80)
        --room;
    base.truncate(room);
    return name.left(slash + 1) + '.' + base + ".XXXXXX";
}

// Never over a file that took the name meanwhile. A file system without the
// no-replace rename gets a second name and loses the first, which fails just
// as well when the name is taken.
bool putBack(const QByteArray &aside, const QByteArray &name)
{
    if (::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::linkat(AT_FDCWD, aside.constData(), AT_FDCWD, name.constData(), 0) != 0)
        return false;
    ::unlink(aside.constData());
    return true;
}

} // namespace

// By the name's bytes as Qt's file classes make them: the ones the dialog's
// check will open.
LinkStandIn::LinkStandIn(const QString &name) : m_name(QFile::encodeName(name))
{
    struct stat st {};
    if (name.isEmpty() || ::lstat(m_name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return;
    QByteArray aside = asidePattern(m_name);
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
