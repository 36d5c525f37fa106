#include "platform/printer/print_system.h"

#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <thread>

namespace tervolo {
namespace {

// The answer to a print job is only to be had on the thread that sent it:
// a job sent to a print server that is not there is refused, in the words
// of the print system, on that thread and on no other.
TEST(PrintSystem, TheAnswerToAJobIsReadOnTheThreadThatSentIt)
{
    const QTemporaryDir folder;
    cupsSetServer(folder.filePath(QStringLiteral("no-server.sock")).toLocal8Bit().constData());
    const int job = cupsPrintFile("Tervolo", "/dev/null", "page", 0, nullptr);
    cupsSetServer(nullptr);
    ASSERT_EQ(job, 0);

    const PrintSystemAnswer answer = lastPrintSystemAnswer();
    EXPECT_TRUE(answer.refused()) << answer.status;
    EXPECT_FALSE(answer.reason.isEmpty());

    PrintSystemAnswer elsewhere{-1, {}};
    std::thread([&elsewhere] { elsewhere = lastPrintSystemAnswer(); }).join();
    EXPECT_EQ(elsewhere.status, 0);
    EXPECT_FALSE(elsewhere.refused());
}

} // namespace
} // namespace tervolo
