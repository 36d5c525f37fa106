#include "printing/print_job.h"

#include "libs/runtime/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <new>

namespace tervolo {
namespace {

constexpr double TwipsPerInch = 1440;

// The PDF file of one job: the printer writes a temporary file beside the
// target, which takes the target's place only when the page is whole.
class PdfOutput {
public:
    explicit PdfOutput(QPrinter &printer) : m_printer(printer), m_target(printer.outputFileName())
    {
        if (m_target.isEmpty())
            throw RuntimeError(ErrBadFileName);
        m_temporary.setFileTemplate(m_target + QStringLiteral(".XXXXXX"));
        if (!m_temporary.open())
            throw RuntimeError(ErrPathFileAccess);
        m_temporary.close();
        m_printer.setOutputFileName(m_temporary.fileName());
    }
    ~PdfOutput() { m_printer.setOutputFileName(m_target); }
    PdfOutput(const PdfOutput &) = delete;
    PdfOutput &operator=(const PdfOutput &) = delete;

    void commit()
    {
        // A file that exists keeps its permissions; a new one is readable by all.
        const QFileInfo existing(m_target);
        m_temporary.setPermissions(existing.exists()
                                       ? existing.permissions()
                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (std::rename(QFile::encodeName(m_temporary.fileName()).constData(), QFile::encodeName(m_target).constData())
            != 0)
            throw RuntimeError(errorNumberFromErrno(errno));
        m_temporary.setAutoRemove(false);
    }

private:
    QPrinter &m_printer;
    QString m_target;
    QTemporaryFile m_temporary;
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

} // namespace

void printOnePage(QPrinter &printer, const std::function<void(QPainter &)> &paint)
{
    std::unique_ptr<PdfOutput> pdf;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        pdf = std::make_unique<PdfOutput>(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw RuntimeError(pdf ? ErrPathFileAccess : ErrPrinter);
    painter.scale(printer.resolution() / TwipsPerInch, printer.resolution() / TwipsPerInch);
    paintOrAbandon(printer, painter, paint);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw RuntimeError(ErrPrinter);
    if (pdf)
        pdf->commit();
}

} // namespace tervolo
