/*
 * Turns the main window's three printing commands into work on one shared context. Print probes,
 * asks for a printer and sends a single page. Page setup and Print preview probe first, then open
 * windows that are made once and kept. Probe failures and Print's failures are caught here and
 * reported at the command step.
 */
#include "printing/printing_commands.h"

#include "core/dialog_routines.h"
#include "platform/prompts/prompt_service.h"
#include "printing/page_setup_dialog.h"
#include "printing/print_job.h"
#include "printing/print_preview_frame.h"
#include "printing/printed_picture.h"
#include "printing/printing_messages.h"
#include "printing/printing_service.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <new>

namespace tervolo {
namespace {

// The hourglass over the main window while a dialog it opened is up.
class WaitPointer {
public:
    // The destructor restores the pointer on every way out of the scope, an exception included.
    explicit WaitPointer(QWidget &window) : m_window(window) { m_window.setCursor(Qt::WaitCursor); }
    ~WaitPointer() { m_window.unsetCursor(); }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    QWidget &m_window;
};

void printPicture(const PrintingContext &context)
{
    // Throws the no-printer error before anything else; Mprint_Click reports it.
    context.service.probe();
    if (context.picture().isEmpty())
        return; // the command is disabled without a picture
    QPrinter &printer = context.service.printer();
    // The print queue and the PDF's title name the file, as other programs' jobs do.
    printer.setDocName(QFileInfo(context.form.document().Caption()).fileName());
    if (!prompts().choosePrinter(QApplication::activeWindow(), printer))
        return;
    // The rectangle and the printable picture are both made before the job begins, so their
    // failures leave no job half sent. The lambda takes them by reference, and they outlive the
    // printOnePage call.
    const QRectF where = context.printRect();
    const Picture printable = printablePicture(context.picture());
    printOnePage(
        printer, [&](QPainter &painter) { paintPrintedPicture(painter, printable, where); }, context.service.outlets());
}

} // namespace

PrintingCommands::PrintingCommands(Form1 &form, SharedState &shared, PrintingService &service)
    : QObject(&form), m_context{form, shared, service}
{
    // of() finds these commands among the main window's children by this name.
    setObjectName(QStringLiteral("printingCommands"));
}

PrintingCommands::~PrintingCommands()
{
    // Both are guarded pointers, which read null once their window is gone, so only windows still
    // alive are deleted.
    delete m_frame;
    delete m_form9;
}

PrintingCommands *PrintingCommands::of(const Form1 &form)
{
    return form.findChild<PrintingCommands *>(QStringLiteral("printingCommands"), Qt::FindDirectChildrenOnly);
}

void PrintingCommands::Mprint_Click()
{
    try {
        printPicture(m_context);
    } catch (const RuntimeError &error) {
        reportPrintingError(PrintingStep::Command, error);
    } catch (const std::bad_alloc &) {
        // Running out of memory is reported as the out-of-memory runtime error; any other
        // exception type passes on.
        reportPrintingError(PrintingStep::Command, RuntimeError(ErrOutOfMemory));
    }
}

bool PrintingCommands::printerProbed() const
{
    try {
        m_context.service.probe();
        return true;
    } catch (const RuntimeError &error) {
        reportPrintingError(PrintingStep::Command, error);
    }
    return false;
}

void PrintingCommands::Mpage_Click()
{
    if (!printerProbed())
        return;
    // The hourglass stays until the page setup returns.
    const WaitPointer hourglass(m_context.form);
    runPageSetup(m_context.form);
}

void PrintingCommands::Mpriv_Click()
{
    if (!printerProbed())
        return;
    MDIForm1 &frame = previewFrame();
    // A frame whose open failed is let go, so the next preview makes a new one.
    if (!loadOrReport(frame, [&frame] { frame.open(); }))
        m_frame = nullptr;
}

void PrintingCommands::runPageSetup(QWidget &from) { pageSetup().showFrom(from); }

Form9 &PrintingCommands::pageSetup()
{
    if (!m_form9)
        m_form9 = new Form9(m_context);
    return *m_form9;
}

MDIForm1 &PrintingCommands::previewFrame()
{
    if (!m_frame)
        m_frame = new MDIForm1(m_context, [this](QWidget &from) { runPageSetup(from); });
    return *m_frame;
}

void wirePrintingCommands(Form1 &form, SharedState &shared, PrintingService &service)
{
    // The commands are parented to the main window, so the handlers' raw pointer lives as long as
    // the window does.
    auto *commands = new PrintingCommands(form, shared, service);
    CommandSet &set = form.commands();
    set.setHandler(MenuItem::Mprint, [commands] { commands->Mprint_Click(); });
    set.setHandler(MenuItem::Mpage, [commands] { commands->Mpage_Click(); });
    set.setHandler(MenuItem::Mpriv, [commands] { commands->Mpriv_Click(); });
}

} // namespace tervolo
