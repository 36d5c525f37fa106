// Printing end to end: the page goes to a PDF file, which pdfinfo and
// pdftoppm read back.
#include "printing/printing_fixture.h"

#include "core/shared_state.h"
#include "libs/settings/safe_file.h"
#include "printing/page_setup_dialog.h"
#include "printing/page_view.h"
#include "printing/preview_page.h"
#include "printing/print_job.h"
#include "printing/print_preview_frame.h"
#include "printing/printing_commands.h"
#include "printing/printing_service.h"
#include "viewer/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <cerrno>

namespace tervolo {
namespace {

class PrintToPdf : public test::PrintingFixture {
protected:
    QString pdf = output.filePath(QStringLiteral("page.pdf"));

    // Margins in millimetres, landscape, and the size factor stepped up.
    void setUpPage(const QString &top, const QString &left, int larger)
    {
        Form9 &dialog = commands().pageSetup();
        whileOpen(
            dialog, [this] { commands().Mpage_Click(); },
            [&] {
                for (auto [box, text] : {std::pair{&dialog.Text1(), top}, std::pair{&dialog.Text2(), left}}) {
                    box->selectAll();
                    QTest::keyClicks(box, text);
                }
                dialog.Option2().click();
                for (int i = 0; i < larger; ++i)
                    dialog.Command5().click();
                dialog.Command1().click();
            });
    }
};

// At 72 dots an inch a pixel of the page is a point, 20 twips: the default
// 10 mm margins (567 twips) put the corner 28.35 pixels from the sheet's
// edges, or from the printable area's where the printer has hardware margins.
TEST_F(PrintToPdf, ThePictureLandsAtTheMarginsOfTheA4PageAtTheDrawingScale)
{
    const struct {
        QSize picture;
        QMarginsF hardware; // points
        const char *what;
    } cases[] = {
        {{100, 50}, {}, "shown at 100%"},
        {{2400, 1200}, {}, "shown shrunk to fit the window"},
        {{100, 50}, {14.17, 28.35, 0, 0}, "on a printer that leaves 5 mm left and 10 mm at the top"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        showing(c.picture);
        const double scale = program->shared().DisplayScale;
        prompts.expectPrinter([&](QPrinter &printer) {
            printer.setOutputFileName(pdf);
            // Qt's page margins are wider than the printer's; they must not count.
            QPageLayout layout = printer.pageLayout();
            layout.setMinimumMargins(c.hardware);
            layout.setMargins(QMarginsF(30, 30, 30, 30));
            printer.setPageLayout(layout);
            return true;
        });
        form->Mprint_Click();
        EXPECT_EQ(test::pdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
        EXPECT_EQ(test::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("p0.bmp")) << "named after the file";
        const QImage page = test::rasterise(pdf, 72);
        ASSERT_EQ(page.size(), QSize(595, 842));
        const QPointF at(c.hardware.left() + 28.35, c.hardware.top() + 28.35);
        EXPECT_EQ(service().printableOrigin(), QPointF(c.hardware.left(), c.hardware.top()) * 20);
        const QRect box = test::redBox(page);
        EXPECT_NEAR(box.left(), at.x(), 1);
        EXPECT_NEAR(box.top(), at.y(), 1);
        EXPECT_NEAR(box.width(), std::min(c.picture.width() * scale, 595 - at.x()), 1.5);
        EXPECT_NEAR(box.height(), c.picture.height() * scale, 1.5);
        QFile::remove(pdf);
        program.reset();
    }
}

TEST_F(PrintToPdf, AFileThatCannotBeWrittenIsToldByNameAndKeepsWhatWasThere)
{
    showing();
    const QString folderChosen = output.filePath(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(QDir(output.path()).mkdir(QStringLiteral("pages.pdf")));
    const QByteArray earlier(3000, 'x');
    test::writeFile(pdf, earlier);
    const struct {
        const char *what;
        QString chosen;
        QString text;
    } cases[] = {
        {"a folder", folderChosen, folderChosen + QStringLiteral(" cannot be written: Path/File access error")},
        {"a full disk", pdf, pdf + QStringLiteral(" cannot be written: Disk full")},
    };
    const InjectedWriteFault fullDisk(WriteStep::Write, ENOSPC);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectPrintTo(c.chosen);
        prompts.expectMessage(c.text, vbCritical, QStringLiteral("Error on printing"));
        form->Mprint_Click();
        EXPECT_EQ(test::readFile(pdf), earlier);
        EXPECT_TRUE(QFileInfo(folderChosen).isDir());
    }
}

TEST_F(PrintToPdf, CancelInThePrinterDialogPrintsAndSaysNothing)
{
    showing();
    prompts.expectPrinter([this](QPrinter &printer) {
        printer.setOutputFileName(pdf);
        return false;
    });
    form->Mprint_Click();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintToPdf, WithoutAnyPrinterEachCommandSaysSoAndOpensNothing)
{
    showing();
    service().setPrinterOffered([] { return false; });
    const std::function<void()> commandsToTry[] = {
        [this] { commands().Mprint_Click(); },
        [this] { commands().Mpage_Click(); },
        [this] { commands().Mpriv_Click(); },
    };
    for (const auto &command : commandsToTry) {
        prompts.expectMessage(QStringLiteral("A default printer does not exist. You need to install a printer."),
                              vbCritical, QStringLiteral("Error on printing"));
        command();
    }
    EXPECT_FALSE(commands().pageSetup().isVisible());
    EXPECT_FALSE(commands().previewFrame().isVisible());
    EXPECT_TRUE(form->isVisible());
}

// What a user checks: margins, landscape and twice the size set up, the page
// previewed at both sizes, and the printed page shows the picture exactly
// where the preview did.
TEST_F(PrintToPdf, ThePdfShowsThePictureWhereThePreviewShowedIt)
{
    showing();
    setUpPage(QStringLiteral("20"), QStringLiteral("30"), 4);
    EXPECT_EQ(program->shared().DisplayScale, 2);

    commands().Mpriv_Click();
    MDIForm1 &frame = commands().previewFrame();
    ASSERT_TRUE(frame.isVisible());
    const QRect third = test::redBox(frame.page().Picture1().canvas());
    frame.Toolbar1_ButtonClick(FrameButton::ZoomIn);
    const QRect full = test::redBox(frame.page().Picture1().canvas());
    expectPrintTo(pdf);
    frame.Toolbar1_ButtonClick(FrameButton::Print);
    frame.Toolbar1_ButtonClick(FrameButton::Close);

    EXPECT_EQ(test::pdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)")) << "landscape";
    // At 96 dots an inch a pixel is 15 twips, as on the full-size preview.
    const QRect printed = test::redBox(test::rasterise(pdf, 96));
    const QPointF at = (service().printableOrigin() + QPointF(1701, 1134)) / 15;
    EXPECT_NEAR(full.left(), at.x(), 1);
    EXPECT_NEAR(full.top(), at.y(), 1);
    EXPECT_NEAR(full.width(), 4000 / 15.0, 1.5);
    EXPECT_NEAR(full.height(), 2000 / 15.0, 1.5);
    EXPECT_NEAR(printed.left(), full.left(), 1);
    EXPECT_NEAR(printed.top(), full.top(), 1);
    // The rasteriser smooths the picture's edges over a pixel or so.
    EXPECT_NEAR(printed.width(), full.width(), 2);
    EXPECT_NEAR(printed.height(), full.height(), 2);
    EXPECT_NEAR(third.left(), full.left() / 3.0, 1);
    EXPECT_NEAR(third.top(), full.top() / 3.0, 1);
    EXPECT_NEAR(third.width(), full.width() / 3.0, 1);
}

} // namespace
} // namespace tervolo
