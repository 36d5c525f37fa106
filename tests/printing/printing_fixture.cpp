/*
 * Implements the shared printing fixture and its helpers. showing writes red BMP pictures into the
 * test folder, starts the main window and selects the first file-list entry; commands and service
 * then reach that window's and program's printing objects. whileOpen acts on a window from inside
 * the call that opens it, and expectPrintTo scripts the printer dialog to print to a file. redBox,
 * rasterise and pdfInfo read results back, the last two by running poppler's pdftoppm and pdfinfo.
 */
#include "printing/printing_fixture.h"

#include "platform/forms/file_list_box.h"
#include "printing/printing_commands.h"
#include "printing/printing_service.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include "support/pictures.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace tervolo::test {
namespace {

// Fails the calling test if the tool is not found on the PATH, returning an empty string, or if it
// exits non-zero, with its stderr in the message. Otherwise returns its standard output, waiting
// at most 30 seconds for it.
QString run(const QString &program, const QStringList &arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing: scripts/prepare.sh test installs poppler-utils";
        return {};
    }
    QProcess process;
    process.start(found, arguments);
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

Form1 &PrintingFixture::showing(const QSize &pictureSize, int pictures)
{
    for (int i = 0; i < pictures; ++i)
        writePicture(picturePath(QStringLiteral("p%1.bmp").arg(i)), pictureSize, Qt::red);
    form = &startMainWindow();
    form->document().setCurrentFolder(folder.path() + QLatin1Char('/'));
    form->File1().setPath(folder.path());
    form->File1().setListIndex(0);
    return *form;
}

// Needs form to have been set by showing or startMainWindow.
PrintingCommands &PrintingFixture::commands() const { return *PrintingCommands::of(*form); }

PrintingService &PrintingFixture::service() const { return *program->findChild<PrintingService *>(); }

void PrintingFixture::whileOpen(QWidget &window, const std::function<void()> &open, const std::function<void()> &act)
{
    bool acted = false;
    // A zero-delay timer fires only once an event loop runs, so act runs while open() is showing
    // the window. If open() never runs events, acted stays false and the test fails. A window
    // still open after act is closed so that open() can return.
    QTimer::singleShot(0, &window, [&] {
        acted = true;
        EXPECT_TRUE(window.isVisible());
        act();
        if (window.isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            window.close();
        }
    });
    open();
    EXPECT_TRUE(acted) << "the window never opened";
}

void PrintingFixture::expectPrintTo(const QString &pdf)
{
    prompts.expectPrinter([pdf](QPrinter &printer) {
        printer.setOutputFileName(pdf);
        return true;
    });
}

QRect redBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red only. Uniting one-pixel rectangles, starting from a null QRect, gives the
            // bounding box of all such pixels, or a null rectangle when there are none.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage rasterise(const QString &pdf, int dpi)
{
    // -singlefile renders only the first page, to prefix.png beside the PDF; if no such PNG
    // exists, the returned image is null.
    const QString prefix = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
         prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    // pdfinfo prints lines such as "Page size:      595 x 842 pts (A4)". The first line starting
    // with the field and a colon gives the trimmed rest; an absent field gives an empty string.
    const QString start = field + QLatin1Char(':');
    const QStringList lines = run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(start))
            return line.mid(start.size()).trimmed();
    }
    return {};
}

} // namespace tervolo::test
