#pragma once

#include "libs/settings/safe_file.h"
#include "platform/printer/print_system.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QPageLayout;
class QPainter;
class QPrinter;

namespace tervolo {

// Where the printable area begins on the page, in twips: the printer's own
// (hardware) margins as its page layout reports them for the sheet, turned
// with a landscape page. Nothing on a PDF file, which is printed to its edges.
QPointF printableOrigin(const QPageLayout &layout);

// True when the bytes are a PDF file as a writer ends it: the cross
// reference that its last lines point at is where they say. A file cut
// short anywhere fails.
bool isWholePdf(const QByteArray &content);

// How a printer stands once a job has gone to it.
enum class PrinterCondition { Ready, Gone, Failing };

// What a print job needs beyond the printer.
struct PrintOutlets {
    // Puts a PDF file's content in its place, whole or not at all.
    std::function<WriteResult(const QString &file, const QByteArray &content)> writeFile;
    // The print system's answer to the job just sent to a printer (not to a
    // file); asked on the thread that sent it, before anything else.
    std::function<PrintSystemAnswer()> jobAnswer;
    // Then asked how the printer of that job stands.
    std::function<PrinterCondition(const QString &printerName)> printerCondition;
};
// The safe write, the print system's answer and the printer's state as the
// print system reports it.
PrintOutlets systemOutlets();

// Why a page just sent to the printer `printerName` will not be printed, in
// words that name the printer, or nothing when it was taken.
std::optional<QString> sentJobFault(const QString &printerName, const PrintOutlets &outlets);

// Sends one page to the printer. `paint` draws it in twips, counted from the
// printable area's top-left corner; the page is the whole sheet, so nothing
// of the printer's own page margins is added. A PDF page is made whole in
// memory and then replaces the chosen file through `writeFile`; a file that
// is there stays as it was when anything fails. Any failure (the printer
// refusing to start or to finish, `paint` throwing, the file not written, a
// job that will not print) abandons the job and is thrown as a RuntimeError
// whose description names the cause, and for a PDF the chosen file.
void printOnePage(QPrinter &printer, const std::function<void(QPainter &)> &paint,
                  const PrintOutlets &outlets = systemOutlets());

} // namespace tervolo
