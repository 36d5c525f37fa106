/*
 * Checks the single-page print job. printOnePage paints through a QPrinter set to PDF output. On
 * success the chosen file holds a whole PDF; on failure it keeps its earlier bytes. In both cases
 * no extra file is left in the folder and the printer keeps the name it was given. Painting and
 * write failures come out as RuntimeError numbers with messages that name the chosen file.
 * PrintOutlets let a case script the file write, the print system's answer and the printer's
 * condition, and isWholePdf and printableOrigin are checked directly against built PDFs and page
 * layouts.
 */
#include "printing/print_job.h"

#include "libs/runtime/runtime_error.h"

#include "support/test_environment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <new>
#include <optional>

namespace tervolo {
namespace {

// Each test gets a fresh temporary folder whose page.pdf is the print target, and a
// high-resolution printer writing PDF to that path.
class PrintJob : public testing::Test {
protected:
    PrintJob()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
    }

    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    // Relies on folder being declared, and so constructed, before this member; the constructor
    // body then points printer at this path.
    QString target = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrintJob, APaintingFailureSendsNoPartialPage)
{
    // Each painter draws part of the page before throwing, so a half-painted page exists when the
    // failure strikes. The second painter checks that a std::bad_alloc comes out as a RuntimeError
    // numbered ErrOutOfMemory.
    const std::function<void(QPainter &)> failures[] = {
        [](QPainter &painter) {
            painter.fillRect(QRectF(567, 567, 2000, 1000), Qt::red);
            throw RuntimeError(ErrInvalidPicture);
        },
        [](QPainter &painter) {
            painter.fillRect(QRectF(567, 567, 2000, 1000), Qt::red);
            throw std::bad_alloc();
        },
    };
    const int expected[] = {ErrInvalidPicture, ErrOutOfMemory};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Rewritten each round so the check below shows whether this round's failure touched the
        // file.
        test::writeFile(target, "earlier page");
        try {
            printOnePage(printer, failures[i]);
            // Reached only if printOnePage returned normally. An exception of any other type
            // propagates to gtest, which fails the test.
            ADD_FAILURE() << "the job went out";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), expected[i]);
        }
        EXPECT_EQ(test::readFile(target), QByteArray("earlier page"));
        // The folder must hold page.pdf alone, so nothing printOnePage created along the way may
        // outlive the failure.
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")}) << "no temporary file left";
        EXPECT_EQ(printer.outputFileName(), target) << "the printer keeps the file chosen";
    }
}

TEST_F(PrintJob, AWholePageReplacesTheFileAndAnUnwritableOneIsReported)
{
    test::writeFile(target, "earlier page");
    printOnePage(printer, [](QPainter &painter) { painter.fillRect(QRectF(567, 567, 2000, 1000), Qt::red); });
    // A successful print replaces the earlier bytes with a whole PDF and leaves no other file
    // beside it.
    EXPECT_TRUE(isWholePdf(test::readFile(target)));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")});

    // The parent folder does not exist, so no write to this path can succeed.
    const QString unwritable = folder.filePath(QStringLiteral("no such folder/page.pdf"));
    printer.setOutputFileName(unwritable);
    try {
        printOnePage(printer, [](QPainter &) {});
        ADD_FAILURE() << "reported as printed";
    } catch (const RuntimeError &error) {
        // The user's file and the system's reason, never a name of our own.
        EXPECT_TRUE(error.description().startsWith(unwritable + QStringLiteral(" cannot be written: ")))
            << error.description().toStdString();
        // The prefix " cannot be written: " is 20 characters, so a longer description means a
        // non-empty reason follows the prefix.
        EXPECT_GT(error.description().size(), unwritable.size() + 20);
        EXPECT_FALSE(error.description().contains(QStringLiteral("/proc/")));
    }
    // The failed attempt creates nothing in the folder, and the printer still holds the unwritable
    // name that was set.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")});
    EXPECT_EQ(printer.outputFileName(), unwritable);
}

TEST_F(PrintJob, EachFailureKeepsTheEarlierFileAndNamesTheChosenOne)
{
    // A directory named like a PDF file; choosing it as the output must fail and leave it a
    // directory.
    const QString subfolder = folder.filePath(QStringLiteral("a folder.pdf"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a folder.pdf")));
    // Each case pairs the chosen output, the result the scripted write gives back, and the error
    // number and full message printOnePage must throw. A failed result with number 0 and no text
    // falls back to ErrPathFileAccess and its text.
    const struct {
        const char *what;
        QString chosen;
        std::optional<WriteResult> written; // what the safe write answers; nothing: not reached
        int number;
        QString text;
    } cases[] = {
        {"a folder", subfolder, std::nullopt, ErrPathFileAccess,
         subfolder + QStringLiteral(" cannot be written: Path/File access error")},
        {"a full disk", target, WriteResult{false, ErrDiskFull, QStringLiteral("Disk full")}, ErrDiskFull,
         target + QStringLiteral(" cannot be written: Disk full")},
        {"a failure without a reason", target, WriteResult{false, 0, {}}, ErrPathFileAccess,
         target + QStringLiteral(" cannot be written: Path/File access error")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(target, "earlier page");
        printer.setOutputFileName(c.chosen);
        int writes = 0;
        // Only writeFile is replaced; the other outlets stay as systemOutlets returns them.
        PrintOutlets outlets = systemOutlets();
        outlets.writeFile = [&](const QString &file, const QByteArray &content) {
            ++writes;
            EXPECT_EQ(file, c.chosen);
            EXPECT_TRUE(isWholePdf(content)) << "only a whole page is offered to the file";
            // For the folder case written is empty, and printOnePage is expected to fail before
            // offering the page here; the count of writes below checks that.
            return *c.written;
        };
        try {
            printOnePage(
                printer, [](QPainter &painter) { painter.fillRect(QRectF(567, 567, 2000, 1000), Qt::red); }, outlets);
            ADD_FAILURE() << "reported as printed";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_EQ(error.description(), c.text);
        }
        EXPECT_EQ(writes, c.written ? 1 : 0);
        EXPECT_EQ(test::readFile(target), QByteArray("earlier page"));
        // Whatever the case, the directory and the earlier file survive, and the printer keeps the
        // rejected name.
        EXPECT_TRUE(QFileInfo(subfolder).isDir());
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")});
        EXPECT_EQ(printer.outputFileName(), c.chosen);
    }
}

// A link planted at the chosen name must not carry the page out of the
// folder: the link itself is replaced.
TEST_F(PrintJob, ALinkAtTheChosenNameIsReplacedNotWrittenThrough)
{
    // A second temporary folder stands for a place outside the print folder.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.pdf"));
    test::writeFile(outside, "not ours");
    // On this platform QFile::link makes target a symbolic link to outside before anything is
    // printed.
    ASSERT_TRUE(QFile::link(outside, target));
    printOnePage(printer, [](QPainter &painter) { painter.fillRect(QRectF(567, 567, 2000, 1000), Qt::red); });
    EXPECT_EQ(test::readFile(outside), QByteArray("not ours"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_TRUE(isWholePdf(test::readFile(target)));
}

// After a page went to a printer, the print system's answer and the printer's
// state decide what the user is told; the answer has to be read before the
// state is asked for, since asking replaces it.
TEST(SentJob, ARefusedOrLostJobIsToldNamingThePrinterAndATakenOneIsNot)
{
    // Each answer pairs a status number with the print system's text; a refusal message repeats
    // that text after the printer's name.
    const PrintSystemAnswer taken{0x0000, QStringLiteral("successful-ok")};
    const PrintSystemAnswer notAccepting{0x0506, QStringLiteral("Destination \"PDF\" is not accepting jobs.")};
    const QString refusedText =
        QStringLiteral("The printer PDF refused the page: Destination \"PDF\" is not accepting jobs.");
    const QString goneText = QStringLiteral("The printer PDF cannot be reached; the page was not printed.");
    const QString failingText = QStringLiteral("The printer PDF reports an error; the page may not be printed.");
    // In the table, both Gone cases expect the unreachable message, whether or not the job was
    // taken. A refusal outranks a Failing printer. A taken job on a Failing printer gets its own
    // warning. A taken job on a Ready printer, including the 0x0001 status, tells nothing.
    const struct {
        const char *what;
        PrintSystemAnswer answer;
        PrinterCondition condition;
        std::optional<QString> told;
    } cases[] = {
        {"taken by a ready printer", taken, PrinterCondition::Ready, std::nullopt},
        {"taken with a note on its options",
         {0x0001, QStringLiteral("successful-ok-ignored-or-substituted-attributes")},
         PrinterCondition::Ready,
         std::nullopt},
        {"a queue that takes no jobs", notAccepting, PrinterCondition::Ready, refusedText},
        {"a document the queue cannot print",
         {0x040A, QStringLiteral("Unsupported document-format")},
         PrinterCondition::Ready,
         QStringLiteral("The printer PDF refused the page: Unsupported document-format")},
        {"refused by a printer in an error state", notAccepting, PrinterCondition::Failing, refusedText},
        {"the server gone before the job",
         {0x0503, QStringLiteral("No such file or directory")},
         PrinterCondition::Gone,
         goneText},
        {"the printer gone after taking it", taken, PrinterCondition::Gone, goneText},
        {"taken by a printer in an error state", taken, PrinterCondition::Failing, failingText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        // No write outlet is given. The answer and condition outlets log each call into asked, so
        // the order of the calls can be checked.
        const PrintOutlets outlets{nullptr,
                                   [&] {
                                       asked << QStringLiteral("answer");
                                       return c.answer;
                                   },
                                   [&](const QString &printerName) {
                                       asked << printerName;
                                       return c.condition;
                                   }};
        // An empty optional means the user is told nothing.
        EXPECT_EQ(sentJobFault(QStringLiteral("PDF"), outlets), c.told);
        // Exactly one call each: the answer comes first, then the condition, which is asked for by
        // the printer's name.
        EXPECT_EQ(asked, (QStringList{QStringLiteral("answer"), QStringLiteral("PDF")}));
    }
}

TEST(PrintedPage, APdfIsWholeOnlyWhenItsCrossReferenceIsWhereItsEndSays)
{
    // Closing the braces destroys the painter, then the writer, then the buffer, in reverse order
    // of declaration. The PDF is therefore finished inside pdf before any case copies it.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 500, 500), Qt::red);
    }
    // Large enough that cutting at the middle and skipping 64 bytes from there stays inside the
    // file.
    ASSERT_GT(pdf.size(), 400);
    const qsizetype middle = pdf.size() / 2;
    // Only the bytes as written count as whole. A missing last line, a cut, a hollowed-out middle,
    // empty input, other text, or a startxref rewritten to 999999 past the file's end all fail.
    const struct {
        const char *what;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"as written", pdf, true},
        {"the last line lost", pdf.left(pdf.lastIndexOf("%%EOF")), false},
        {"cut in half", pdf.left(middle), false},
        {"a block lost inside", pdf.left(middle) + pdf.mid(middle + 64), false},
        {"empty", {}, false},
        {"not a PDF", QByteArray("earlier page"), false},
        {"a pointer past the end", pdf.left(pdf.lastIndexOf("startxref")) + "startxref\n999999\n%%EOF\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isWholePdf(c.bytes), c.whole);
    }
}

// A printer that cannot print to the edge of the sheet has the corner of its
// printable area as the page's origin; Qt's own page margins count for nothing.
TEST(PrintedPage, ThePrintableAreaBeginsAtThePrinterHardwareMargins)
{
    // QPageLayout takes the size, orientation, Qt's margins, their units and the printer's minimum
    // margins; the expected origins follow only the last of these.
    const QPageSize a4(QPageSize::A4);
    // In points, 14.17 × 20 twips gives 283.4 and 28.35 × 20 gives 567. In millimetres, 5 × 1440 /
    // 25.4 ≈ 283.5 twips. In landscape, x comes from the 7 mm bottom margin and y from the 5 mm
    // left one.
    const struct {
        const char *what;
        QPageLayout layout;
        QPointF origin; // twips
    } cases[] = {
        {"a PDF file", QPageLayout(a4, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)), {0, 0}},
        {"5 mm left and 10 mm top, in points",
         QPageLayout(a4, QPageLayout::Portrait, QMarginsF(30, 40, 30, 30), QPageLayout::Point,
                     QMarginsF(14.17, 28.35, 0, 0)),
         {283.4, 567}},
        {"5 mm left and 10 mm top, in millimetres",
         QPageLayout(a4, QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter,
                     QMarginsF(5, 10, 0, 0)),
         {5 * 1440 / 25.4, 10 * 1440 / 25.4}},
        // The sheet turned a quarter anticlockwise: the page's top-left corner
        // is the sheet's bottom-left.
        {"landscape, 5 mm left and 7 mm at the bottom of the sheet",
         QPageLayout(a4, QPageLayout::Landscape, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter,
                     QMarginsF(5, 10, 3, 7)),
         {7 * 1440 / 25.4, 5 * 1440 / 25.4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Half a twip of tolerance absorbs the rounding of millimetres and points.
        EXPECT_NEAR(printableOrigin(c.layout).x(), c.origin.x(), 0.5);
        EXPECT_NEAR(printableOrigin(c.layout).y(), c.origin.y(), 0.5);
        // Switching the copy to full-page mode must give the same origin as the layout's own mode.
        QPageLayout fullPage = c.layout;
        fullPage.setMode(QPageLayout::FullPageMode);
        EXPECT_EQ(printableOrigin(fullPage), printableOrigin(c.layout));
    }
}

} // namespace
} // namespace tervolo
