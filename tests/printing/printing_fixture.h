#pragma once

#include "support/program_fixture.h"

#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <functional>

class QWidget;

namespace tervolo {
class Form1;
class PrintingCommands;
class PrintingService;
} // namespace tervolo

namespace tervolo::test {

// The main window showing a red picture (100 x 50 unless said otherwise),
// with its print commands and the program's printer.
class PrintingFixture : public ProgramFixture {
protected:
    Form1 &showing(const QSize &pictureSize = {100, 50}, int pictures = 1);
    PrintingCommands &commands() const;
    PrintingService &service() const;

    // Runs `act` once `window` is up inside `open` (which returns when the
    // window has closed); a window that `act` leaves open fails the test.
    static void whileOpen(QWidget &window, const std::function<void()> &open, const std::function<void()> &act);
    // The printer dialog's answer: print to this PDF.
    void expectPrintTo(const QString &pdf);

    QTemporaryDir output;
    Form1 *form = nullptr;
};

// The bounding box of the red pixels.
QRect redBox(const QImage &image);
// The PDF's first page as pixels at `dpi` (pdftoppm).
QImage rasterise(const QString &pdf, int dpi);
// A line of pdfinfo's, e.g. "595 x 842 pts (A4)" for "Page size".
QString pdfInfo(const QString &pdf, const QString &field);

} // namespace tervolo::test
