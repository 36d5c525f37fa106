/*
 * Chooses, for an error and the printing step it came from, the message box text, icon and title,
 * or silence; reportPrintingError shows that choice. The no-printer error carries the same text
 * that noPrinter shows, so every window words it alike.
 */
#include "printing/printing_messages.h"

#include "platform/prompts/prompt_service.h"

namespace tervolo {
namespace {

const QString NoPrinterText = QStringLiteral("A default printer does not exist. You need to install a printer.");
const QString OnPrinting = QStringLiteral("Error on printing");

// Only the icon differs between the steps that report a missing printer.
PrintingMessage noPrinter(int icon) { return {NoPrinterText, icon, OnPrinting}; }
PrintingMessage ownDescription(const RuntimeError &error, const QString &title)
{
    return {error.description(), vbCritical, title};
}

// The page windows' rules, which the page setup's preview window shares.
std::optional<PrintingMessage> pageMessage(const RuntimeError &error)
{
    // The page windows show a too-small picture and a missing printer as information, and anything
    // else with its own description.
    switch (error.number()) {
    case ErrInvalidArgument:
        return PrintingMessage{QStringLiteral("The picture may be too small to display"), vbInformation,
                               QStringLiteral("Can't display picture")};
    case ErrPrinter: return noPrinter(vbInformation);
    default: return ownDescription(error, applicationTitle());
    }
}

} // namespace

RuntimeError noPrinterError() { return RuntimeError(ErrPrinter, NoPrinterText); }

std::optional<PrintingMessage> printingMessage(PrintingStep step, const RuntimeError &error)
{
    const int number = error.number();
    switch (step) {
    // Every error, the no-printer one included, shows its own description under the printing
    // title.
    case PrintingStep::Command: return ownDescription(error, OnPrinting);
    case PrintingStep::SetupLoad:
        if (number == ErrPrinter)
            return noPrinter(vbExclamation);
        if (number == ErrOutOfMemory)
            return PrintingMessage{QStringLiteral("Out of memory. Close one or more program and try again."), vbOKOnly,
                                   applicationTitle()};
        return ownDescription(error, applicationTitle());
    case PrintingStep::SetupDraw:
        // A picture too small for the tenth-size page is simply not drawn.
        if (number == ErrInvalidArgument || number == ErrInvalidPropertyValue)
            return std::nullopt;
        // All other drawing errors fall through, so they are reported as the OK step would report
        // them.
        [[fallthrough]];
    case PrintingStep::SetupOk:
        if (number == ErrPrinter)
            return noPrinter(vbInformation);
        return ownDescription(error, applicationTitle());
    case PrintingStep::SetupPreviewLoad:
        if (number == ErrOutOfMemory)
            return PrintingMessage{QStringLiteral("Out of memory. Close one or more program and try again"), vbOKOnly,
                                   applicationTitle()};
        return pageMessage(error);
    case PrintingStep::PageLoad: return pageMessage(error);
    }
    // Reached only for a step value outside the enum.
    return ownDescription(error, applicationTitle());
}

void reportPrintingError(PrintingStep step, const RuntimeError &error)
{
    if (const auto message = printingMessage(step, error))
        MsgBox(message->text, message->style, message->title);
}

} // namespace tervolo
