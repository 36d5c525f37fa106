#include "filetools/compressed_copy.h"

#include "libs/codecs/szdd.h"
#include "libs/codecs/szdd_names.h"
#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"
#include "libs/settings/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

const QString OwnerLockName = QStringLiteral(".owner");

// The pid in a private folder's name ("compress-1234-AbC123"), or nothing for
// a name this program does not make.
std::optional<pid_t> ownerOf(const QString &entry)
{
    static const QRegularExpression name(QStringLiteral("^compress-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = name.match(entry);
    bool ok = false;
    const qlonglong pid = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    if (!ok || pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return pid_t(pid);
}

// A pid that is in use, also by a process of another user: its folder is
// kept. One that lives again in another program keeps it until a later
// start; a folder is never removed while in doubt.
bool isAlive(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

QString compressProgramBesideViewer() { return programFolder() + QStringLiteral("/compress"); }

CompressedCopy::CompressedCopy(QObject *parent) : QObject(parent) {}

CompressedCopy::~CompressedCopy()
{
    // The program must be gone before its folder is removed.
    if (m_process) {
        m_process->disconnect(this);
        delete m_process;
    }
}

QString CompressedCopy::compressedNameOf(const QString &fileName)
{
    const auto name = szdd::compressedName(fileName);
    return name ? name->name : QString();
}

void CompressedCopy::start(const QString &source, const QString &program, const QString &workFolder)
{
    discard();
    m_program = program;
    m_failure.clear();
    m_exitCode = -1;
    m_running = true;
    // The private copy takes the name as it is shown: the compress program
    // is handed its name as text.
    const QString name = displayedName(QFileInfo(source).fileName());
    m_expected = compressedNameOf(name);
    if (m_expected.isEmpty())
        return fail(source
                    + QStringLiteral(" can not be compressed: the last character of its extension must be a letter "
                                     "or digit."));
    // Named by its owner and locked while it lives, so that a start after a
    // crash can tell a folder that nobody owns any more.
    m_folder = std::make_unique<QTemporaryDir>(workFolder + QStringLiteral("/compress-") + QString::number(::getpid())
                                               + QStringLiteral("-XXXXXX"));
    if (m_folder->isValid())
        m_ownerLock = FileLock::take(m_folder->filePath(OwnerLockName), 0);
    if (!m_folder->isValid() || !m_ownerLock.held())
        return fail(QStringLiteral("The folder for the compressed copy can not be created. ")
                    + m_folder->errorString());
    m_copy = m_folder->filePath(name);
    // The messages name the user's file: the private copy is no business of theirs.
    const WriteResult copied = copyFileSafely(source, m_copy);
    if (!copied.ok)
        return fail(QStringLiteral("Can not copy ") + source + QStringLiteral(" for compressing. ") + copied.error);

    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    // By its name in the private folder, so that what the program says
    // about it shows no private path.
    m_process->setArguments({QStringLiteral("-r"), QStringLiteral("./") + name});
    m_process->setWorkingDirectory(m_folder->path());
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, &CompressedCopy::programEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("The compress program ") + m_program + QStringLiteral(" could not be started. ")
                 + m_process->errorString());
    });
    m_process->start();
}

// Always after start() has returned, so that its caller sees one order of events.
void CompressedCopy::fail(const QString &why)
{
    m_failure = why;
    m_running = false;
    QMetaObject::invokeMethod(this, &CompressedCopy::finished, Qt::QueuedConnection);
}

void CompressedCopy::programEnded(int exitCode, QProcess::ExitStatus status)
{
    m_running = false;
    const QString errors = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
    if (status != QProcess::NormalExit) {
        m_failure = QStringLiteral("The compress program stopped before it had finished.");
    } else {
        m_exitCode = exitCode;
        if (exitCode != 0) {
            m_failure = QStringLiteral("The compress program ended with the exit code %1.").arg(exitCode);
            if (!errors.isEmpty())
                m_failure += QLatin1Char(' ') + errors;
        } else {
            const QString compressed = m_folder->filePath(m_expected);
            m_failure = checkOutput(compressed);
            if (m_failure.isEmpty())
                m_output = compressed;
        }
    }
    Q_EMIT finished();
}

QString CompressedCopy::checkOutput(const QString &compressed) const
{
    const std::optional<QByteArray> packed = readFileContent(compressed);
    if (!packed)
        return QStringLiteral("The compress program wrote no compressed file.");
    const std::optional<QByteArray> original = readFileContent(m_copy);
    const szdd::Expanded expanded = szdd::expand(*packed);
    if (!original || !szdd::hasSignature(*packed) || expanded.error != szdd::LzError::Ok || expanded.bytes != *original)
        return QStringLiteral("The compress program wrote a compressed file that does not expand to the picture.");
    return {};
}

void CompressedCopy::discard()
{
    if (m_process) {
        m_process->disconnect(this);
        // Deleted later: this may run inside the process's own signal.
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_running = false;
    // Unlocked only once it is gone: a start that looks meanwhile never
    // finds it free while something of it is left.
    m_folder.reset();
    m_ownerLock = FileLock();
    m_output.clear();
}

int removeAbandonedCompressFolders(const QString &workFolder)
{
    int removed = 0;
    const QDir folder(workFolder);
    const QStringList entries =
        folder.entryList({QStringLiteral("compress-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QString &entry : entries) {
        const std::optional<pid_t> owner = ownerOf(entry);
        if (!owner || isAlive(*owner))
            continue;
        const QString path = folder.filePath(entry);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A process of another pid namespace (a sandbox sharing the data
        // folder) looks dead from here, but holds its lock.
        const FileLock lock = FileLock::take(path + QLatin1Char('/') + OwnerLockName, 0);
        if (!lock.held())
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tervolo
