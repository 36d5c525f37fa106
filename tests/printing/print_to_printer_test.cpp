// Printing to a printer queue: the page goes through Qt's print plugin and
// libcups to a print server that the test runs.
#include "printing/fake_print_server.h"
#include "printing/printing_fixture.h"

#include "printing/print_job.h"
#include "viewer/main_window.h"

#include <QByteArray>
#include <QPrinter>

#include <optional>

namespace tervolo {
namespace {

using Queue = test::FakePrintServer::Queue;

class PrintToPrinter : public test::PrintingFixture {};

// Qt drops the print system's answer to the job it sent; the Print command
// reads it on the thread that sent the page and tells the user what became
// of the page, naming the printer.
TEST_F(PrintToPrinter, WhatBecameOfThePageIsToldAsThePrintSystemAnswered)
{
    const struct {
        const char *what;
        Queue queue;
        bool serverGoes; // after the printer was chosen, before the page is sent
        std::optional<QString> told;
        size_t jobsTaken;
    } cases[] = {
        {"accepted", Queue::Accepting, false, std::nullopt, 1},
        {"refused by a queue that takes no jobs", Queue::NotAccepting, false,
         QStringLiteral("The printer Office refused the page: Destination \"Office\" is not accepting jobs."), 0},
        {"taken by a printer in an error state", Queue::Stopped, false,
         QStringLiteral("The printer Office reports an error; the page may not be printed."), 1},
        {"the print server gone", Queue::Accepting, true,
         QStringLiteral("The printer Office cannot be reached; the page was not printed."), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::FakePrintServer server(qEnvironmentVariable("CUPS_SERVER"), "Office", c.queue);
        showing();
        test::ScriptedPrompts asked; // each case's own, so that one case's leftovers fail only that case
        asked.expectPrinter([&](QPrinter &printer) {
            printer.setPrinterName(QStringLiteral("Office"));
            EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat) << "the server's printer is offered";
            if (c.serverGoes)
                server.stop();
            return true;
        });
        if (c.told)
            asked.expectMessage(*c.told, vbCritical, QStringLiteral("Error on printing"));
        form->Mprint_Click();
        EXPECT_EQ(asked.pending(), 0u);
        const std::vector<test::FakePrintServer::Job> jobs = server.jobs();
        ASSERT_EQ(jobs.size(), c.jobsTaken);
        for (const test::FakePrintServer::Job &job : jobs) {
            EXPECT_EQ(job.name, "p0.bmp") << "the queue names the file";
            EXPECT_TRUE(isWholePdf(QByteArray::fromStdString(job.document)));
        }
        program.reset();
    }
}

} // namespace
} // namespace tervolo
