#pragma once

#include "printing/printing_context.h"

#include <QObject>
#include <QPointer>

namespace tervolo {

class Form1;
class Form9;
class MDIForm1;
class PrintingService;
struct SharedState;

// The Print, Page setup and Print preview commands of the main window, and
// the windows they open, each made on first use and kept.
class PrintingCommands : public QObject {
    Q_OBJECT
public:
    PrintingCommands(Form1 &form, SharedState &shared, PrintingService &service);
    ~PrintingCommands() override;

    // The commands of a main window that has them; nullptr otherwise.
    static PrintingCommands *of(const Form1 &form);

    // Prints the shown picture after the printer dialog, at the saved
    // margins and the display scale; reports its own failures.
    void Mprint_Click();
    void Mpage_Click();
    void Mpriv_Click();

    Form9 &pageSetup();
    MDIForm1 &previewFrame();

private:
    // False, after telling the user, when there is no printer at all.
    bool printerProbed() const;
    void runPageSetup(QWidget &from);

    PrintingContext m_context;
    QPointer<Form9> m_form9;
    QPointer<MDIForm1> m_frame;
};

// Gives the main window's print commands their handlers; the service is the
// program's printer and outlives the main window.
void wirePrintingCommands(Form1 &form, SharedState &shared, PrintingService &service);

} // namespace tervolo
