/*
 * Checks, row by row, that printingMessage picks text, icon style and title from both the printing
 * step and the error. The no-printer error gets a different icon at each step, out of memory and
 * invalid argument get their own wording, and any other error falls back to its own description.
 * Each row goes through printingMessage and is compared field by field; a row without an expected
 * message demands that the step gives none.
 */
#include "printing/printing_messages.h"

#include "platform/prompts/prompt_service.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

TEST(PrintingMessages, EachStepTellsItsErrorsItsOwnWay)
{
    const QString noPrinter = QStringLiteral("A default printer does not exist. You need to install a printer.");
    const QString onPrinting = QStringLiteral("Error on printing");
    const QString app = applicationTitle();
    const QString tooSmall = QStringLiteral("The picture may be too small to display");
    // ErrPathFileAccess stands for any error that has no special wording at a step, so its own
    // description is the expected text.
    const RuntimeError other(ErrPathFileAccess);
    using S = PrintingStep;
    // The expected message is optional because SetupDraw with an invalid argument must show
    // nothing at all.
    const struct {
        PrintingStep step;
        RuntimeError error;
        std::optional<PrintingMessage> message;
    } cases[] = {
        {S::Command, noPrinterError(), PrintingMessage{noPrinter, vbCritical, onPrinting}},
        {S::Command, other, PrintingMessage{other.description(), vbCritical, onPrinting}},
        {S::SetupLoad, noPrinterError(), PrintingMessage{noPrinter, vbExclamation, onPrinting}},
        {S::SetupLoad, RuntimeError(ErrOutOfMemory),
         PrintingMessage{QStringLiteral("Out of memory. Close one or more program and try again."), vbOKOnly, app}},
        {S::SetupLoad, other, PrintingMessage{other.description(), vbCritical, app}},
        {S::SetupDraw, noPrinterError(), PrintingMessage{noPrinter, vbInformation, onPrinting}},
        {S::SetupDraw, RuntimeError(ErrInvalidArgument), std::nullopt},
        {S::SetupDraw, other, PrintingMessage{other.description(), vbCritical, app}},
        {S::SetupOk, RuntimeError(ErrOverflow), PrintingMessage{QStringLiteral("Overflow"), vbCritical, app}},
        {S::PageLoad, RuntimeError(ErrInvalidArgument),
         PrintingMessage{tooSmall, vbInformation, QStringLiteral("Can't display picture")}},
        {S::PageLoad, noPrinterError(), PrintingMessage{noPrinter, vbInformation, onPrinting}},
        {S::PageLoad, other, PrintingMessage{other.description(), vbCritical, app}},
        // Here without the final full stop.
        {S::SetupPreviewLoad, RuntimeError(ErrOutOfMemory),
         PrintingMessage{QStringLiteral("Out of memory. Close one or more program and try again"), vbOKOnly, app}},
        {S::SetupPreviewLoad, RuntimeError(ErrInvalidArgument),
         PrintingMessage{tooSmall, vbInformation, QStringLiteral("Can't display picture")}},
    };
    for (const auto &c : cases) {
        // Names the step and the error number in any failure, since the row itself is not printed.
        SCOPED_TRACE(testing::Message() << "step " << int(c.step) << ", error " << c.error.number());
        const auto message = printingMessage(c.step, c.error);
        // ASSERT leaves the test on a mismatch, so the dereferences below never reach an empty
        // expectation.
        ASSERT_EQ(message.has_value(), c.message.has_value());
        if (!message)
            continue;
        EXPECT_EQ(message->text, c.message->text);
        EXPECT_EQ(message->style, c.message->style);
        EXPECT_EQ(message->title, c.message->title);
    }
}

} // namespace
} // namespace tervolo
