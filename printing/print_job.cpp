#include "printing/print_job.h"

#include "libs/runtime/runtime_error.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

constexpr double TwipsPerInch = 1440;
constexpr double TwipsPerPoint = 20;

// Qt's own conversion to points rounds to whole points.
double pointsPerUnit(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter: return 72 / 25.4;
    case QPageLayout::Point: return 1;
    case QPageLayout::Inch: return 72;
    case QPageLayout::Pica: return 12;
    case QPageLayout::Didot: return 1.065826771;
    case QPageLayout::Cicero: return 12 * 1.065826771;
    }
    return 1;
}

// The bytes of a memory file, read in place.
class MemoryView {
public:
    explicit MemoryView(int fd)
    {
        struct stat made {};
        if (::fstat(fd, &made) != 0 || made.st_size <= 0)
            return;
        m_size = size_t(made.st_size);
        m_start = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m_start == MAP_FAILED) {
            m_error = errno;
            m_start = nullptr;
            m_size = 0;
        }
    }
    ~MemoryView()
    {
        if (m_start)
            ::munmap(m_start, m_size);
    }
    MemoryView(const MemoryView &) = delete;
    MemoryView &operator=(const MemoryView &) = delete;

    QByteArray bytes() const { return QByteArray::fromRawData(static_cast<const char *>(m_start), qsizetype(m_size)); }
    // The system's error when the bytes could not be reached, else 0.
    int error() const { return m_error; }

private:
    void *m_start = nullptr;
    size_t m_size = 0;
    int m_error = 0;
};

// The page of a PDF file is made in an anonymous memory file, not on the
// disk: Qt's PDF writer does not report a failed write (on a full disk it
// leaves an empty or cut file and says it succeeded). Only a whole document
// goes to the chosen name, through the safe write, which reports its
// failures and leaves an earlier file as it was.
class PdfOutput {
public:
    explicit PdfOutput(QPrinter &printer) : m_printer(printer), m_target(printer.outputFileName())
    {
        if (m_target.isEmpty())
            throw RuntimeError(ErrBadFileName);
        if (QFileInfo(m_target).isDir())
            throw failure(RuntimeError(ErrPathFileAccess));
        m_memory = ::memfd_create("tervolo-page", MFD_CLOEXEC);
        if (m_memory < 0)
            throw failure(RuntimeError(errorNumberFromErrno(errno)));
        // The printer opens its file by name; the process's own link to the
        // memory file is such a name.
        m_printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(m_memory));
    }
    ~PdfOutput()
    {
        m_printer.setOutputFileName(m_target);
        ::close(m_memory);
    }
    PdfOutput(const PdfOutput &) = delete;
    PdfOutput &operator=(const PdfOutput &) = delete;

    // A failure of the job, told with the file the user chose.
    RuntimeError failure(const RuntimeError &cause) const
    {
        return RuntimeError(cause.number(),
                            QStringLiteral("%1 cannot be written: %2").arg(m_target, cause.description()));
    }

    void commit(const PrintOutlets &outlets) const
    {
        const MemoryView made(m_memory);
        if (made.error() != 0)
            throw failure(RuntimeError(errorNumberFromErrno(made.error())));
        if (!isWholePdf(made.bytes()))
            throw failure(RuntimeError(ErrPrinter));
        const WriteResult written = outlets.writeFile(m_target, made.bytes());
        if (!written.ok)
            throw failure(written.number != 0 ? RuntimeError(written.number, written.error)
                                              : RuntimeError(ErrPathFileAccess));
    }

private:
    QPrinter &m_printer;
    QString m_target;
    int m_memory = -1;
};

void paintOrAbandon(QPrinter &printer, QPainter &painter, const std::function<void(QPainter &)> &paint)
{
    try {
        paint(painter);
        return;
    } catch (const RuntimeError &) {
        printer.abort();
        painter.end();
        throw;
    } catch (const std::bad_alloc &) {
        printer.abort();
        painter.end();
    }
    throw RuntimeError(ErrOutOfMemory);
}

void paintPage(QPrinter &printer, const std::function<void(QPainter &)> &paint)
{
    // The whole sheet, with the printable area's corner as the origin: Qt's
    // own page margins would otherwise come on top of the user's.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw RuntimeError(ErrPrinter);
    const double dotsPerTwip = printer.resolution() / TwipsPerInch;
    painter.scale(dotsPerTwip, dotsPerTwip);
    painter.translate(printableOrigin(printer.pageLayout()));
    paintOrAbandon(printer, painter, paint);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw RuntimeError(ErrPrinter);
}

PrinterCondition printerCondition(const QString &printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return PrinterCondition::Gone;
    return info.state() == QPrinter::Error ? PrinterCondition::Failing : PrinterCondition::Ready;
}

} // namespace

QPointF printableOrigin(const QPageLayout &layout)
{
    // Qt reports a printer's least margins for the sheet as it lies in the
    // printer, whatever the orientation. A landscape page is that sheet
    // turned a quarter anticlockwise, so its top-left corner is the sheet's
    // bottom-left one.
    const QMarginsF least = layout.minimumMargins();
    const QPointF corner = layout.orientation() == QPageLayout::Landscape ? QPointF(least.bottom(), least.left())
                                                                          : QPointF(least.left(), least.top());
    return corner * pointsPerUnit(layout.units()) * TwipsPerPoint;
}

bool isWholePdf(const QByteArray &content)
{
    if (!content.startsWith("%PDF-") || !content.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype pointer = content.lastIndexOf("startxref");
    if (pointer < 0)
        return false;
    bool isNumber = false;
    const QByteArray offsetText = content.mid(pointer + 9, content.lastIndexOf("%%EOF") - pointer - 9).trimmed();
    const qsizetype offset = offsetText.toLongLong(&isNumber);
    return isNumber && offset > 0 && offset < pointer && content.mid(offset, 4) == "xref";
}

PrintOutlets systemOutlets()
{
    return {[](const QString &file, const QByteArray &content) { return writeFileAtomically(file, content); },
            lastPrintSystemAnswer, printerCondition};
}

// Qt hands the page to the print system and drops its answer: a job the
// queue refused (a queue that takes no jobs, a job it cannot print), a
// printer that has gone (the print server stopped) or one that stands in an
// error state would otherwise go unreported.
std::optional<QString> sentJobFault(const QString &printerName, const PrintOutlets &outlets)
{
    if (printerName.isEmpty())
        return std::nullopt;
    // The answer first: asking for the printer's state replaces it.
    const PrintSystemAnswer answer = outlets.jobAnswer();
    const PrinterCondition condition = outlets.printerCondition(printerName);
    if (condition == PrinterCondition::Gone)
        return QStringLiteral("The printer %1 cannot be reached; the page was not printed.").arg(printerName);
    if (answer.refused())
        return QStringLiteral("The printer %1 refused the page: %2").arg(printerName, answer.reason);
    if (condition == PrinterCondition::Failing)
        return QStringLiteral("The printer %1 reports an error; the page may not be printed.").arg(printerName);
    return std::nullopt;
}

void printOnePage(QPrinter &printer, const std::function<void(QPainter &)> &paint, const PrintOutlets &outlets)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const PdfOutput pdf(printer);
        try {
            paintPage(printer, paint);
        } catch (const RuntimeError &error) {
            throw pdf.failure(error);
        }
        pdf.commit(outlets);
        return;
    }
    paintPage(printer, paint);
    if (const std::optional<QString> fault = sentJobFault(printer.printerName(), outlets))
        throw RuntimeError(ErrPrinter, *fault);
}

} // namespace tervolo
