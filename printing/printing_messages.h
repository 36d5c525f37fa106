#pragma once

#include "libs/runtime/runtime_error.h"

#include <QString>

#include <optional>

namespace tervolo {

// Where in printing an error arose: each place tells the user in its own way.
enum class PrintingStep {
    Command,          // the Print, Page setup and Print preview commands
    SetupLoad,        // the page setup opening
    SetupDraw,        // the page setup drawing its page
    SetupOk,          // the page setup's OK
    PageLoad,         // the preview frame's page
    SetupPreviewLoad, // the page setup's preview window
};

struct PrintingMessage {
    QString text;
    int style = 0;
    QString title;
};

// The no-printer error (482) with the text every printing window shows for it.
RuntimeError noPrinterError();

// The message box for an error at a step; nothing for the errors that the
// step passes over in silence.
std::optional<PrintingMessage> printingMessage(PrintingStep step, const RuntimeError &error);
// Shows it through the prompt service.
void reportPrintingError(PrintingStep step, const RuntimeError &error);

} // namespace tervolo
