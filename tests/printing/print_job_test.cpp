#include "printing/print_job.h"

#include "libs/runtime/runtime_error.h"

#include "support/test_environment.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <new>

namespace tervolo {
namespace {

class PrintJob : public testing::Test {
protected:
    PrintJob()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
    }

    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    QString target = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrintJob, APaintingFailureSendsNoPartialPage)
{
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
        test::writeFile(target, "earlier page");
        try {
            printOnePage(printer, failures[i]);
            ADD_FAILURE() << "the job went out";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), expected[i]);
        }
        EXPECT_EQ(test::readFile(target), QByteArray("earlier page"));
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")}) << "no temporary file left";
        EXPECT_EQ(printer.outputFileName(), target) << "the printer keeps the file chosen";
    }
}

TEST_F(PrintJob, AWholePageReplacesTheFileAndAnUnwritableOneIsReported)
{
    test::writeFile(target, "earlier page");
    printOnePage(printer, [](QPainter &painter) { painter.fillRect(QRectF(567, 567, 2000, 1000), Qt::red); });
    EXPECT_TRUE(test::readFile(target).startsWith("%PDF"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")});

    printer.setOutputFileName(folder.filePath(QStringLiteral("no such folder/page.pdf")));
    EXPECT_THROW(printOnePage(printer, [](QPainter &) {}), RuntimeError);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("page.pdf")});
}

} // namespace
} // namespace tervolo
