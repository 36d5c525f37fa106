/*
 * Drives the print preview frame through PrintingCommands. Mpriv_Click hides the main window and
 * shows the frame in its place, with the same geometry and window state. Closing the frame hands
 * its final geometry and state back to the main window. The page is a QImage canvas shown at one
 * third or at full size, toggled by ZoomIn and ZoomOut, and each button is enabled only at the
 * other size. Further cases cover a blank page with Print disabled when there is no picture, a
 * message for a picture too small to paint, and a redraw after page setup.
 */
#include "printing/printing_fixture.h"

#include "printing/page_setup_dialog.h"
#include "printing/page_view.h"
#include "printing/preview_page.h"
#include "printing/print_preview_frame.h"
#include "printing/printing_commands.h"
#include "printing/printing_service.h"
#include "viewer/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

namespace tervolo {
namespace {

class PrintPreview : public test::PrintingFixture {
protected:
    MDIForm1 &frame() const { return commands().previewFrame(); }
    const QImage &page() const { return frame().page().Picture1().canvas(); }
    // The A4 page at one third and at full size, 15 twips a pixel.
    const QSize third{264, 374};
    // A4 is roughly 11906 × 16838 twips, which at 15 twips a pixel gives the 793 × 1123 canvas; a
    // third of that is 264 × 374.
    const QSize full{793, 1123};
};

TEST_F(PrintPreview, TheFrameTakesTheMainWindowsPlaceAndHandsItBackHoweverItCloses)
{
    showing();
    const struct {
        const char *how;
        Qt::WindowState state;
        std::function<void(MDIForm1 &)> close;
    } cases[] = {
        {"Close button", Qt::WindowNoState, [](MDIForm1 &f) { f.Toolbar1_ButtonClick(FrameButton::Close); }},
        {"close box", Qt::WindowNoState, [](MDIForm1 &f) { f.close(); }},
        {"maximized", Qt::WindowMaximized, [](MDIForm1 &f) { f.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Back to the normal state first, so the geometry set next is the normal one; the case's
        // state is then applied over it.
        form->setWindowState(Qt::WindowNoState);
        form->setGeometry(40, 60, 640, 480);
        form->setWindowState(c.state);
        const QRect place = form->geometry();
        commands().Mpriv_Click();
        ASSERT_TRUE(frame().isVisible());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(frame().windowState(), c.state);
        EXPECT_EQ(frame().geometry(), place);
        // Only an unmaximized frame is moved, so the geometry handed back can be told apart from
        // the starting place.
        if (c.state == Qt::WindowNoState)
            frame().setGeometry(80, 90, 600, 450);
        const QRect moved = frame().geometry();
        c.close(frame());
        EXPECT_FALSE(frame().isVisible());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowState(), c.state);
        // The main window takes the frame's last geometry, not the one it had before the preview.
        EXPECT_EQ(form->geometry(), moved);
    }
}

TEST_F(PrintPreview, ZoomTogglesTheTwoSizesAndEveryOpeningStartsAtOneThird)
{
    showing();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        commands().Mpriv_Click();
        EXPECT_EQ(frame().PreviewZoom, 0);
        EXPECT_EQ(page().size(), third);
        EXPECT_TRUE(frame().button(FrameButton::ZoomIn).isEnabled());
        EXPECT_FALSE(frame().button(FrameButton::ZoomOut).isEnabled());
        frame().Toolbar1_ButtonClick(FrameButton::ZoomIn);
        EXPECT_EQ(page().size(), full);
        // Lets the scroll area take in the new canvas size before its scroll range is read.
        QCoreApplication::processEvents();
        EXPECT_GT(frame().workspace().verticalScrollBar()->maximum(), 0) << "the full page scrolls";
        EXPECT_FALSE(frame().button(FrameButton::ZoomIn).isEnabled());
        EXPECT_TRUE(frame().button(FrameButton::ZoomOut).isEnabled());
        // The box's corner sits at the printable origin plus the default 567-twip margins, divided
        // by 15 twips a pixel. With a zero origin that is 567 / 15 = 37.8 pixels.
        const QPointF at = (service().printableOrigin() + QPointF(567, 567)) / 15;
        EXPECT_NEAR(test::redBox(page()).left(), at.x(), 1);
        EXPECT_NEAR(test::redBox(page()).top(), at.y(), 1);
        // The first round also zooms back out; the second closes the frame at full size.
        if (opening == 0) {
            frame().Toolbar1_ButtonClick(FrameButton::ZoomOut);
            EXPECT_EQ(page().size(), third);
        }
        frame().close();
    }
}

TEST_F(PrintPreview, WithoutAPictureThePageIsBlankAndPrintIsOff)
{
    // The main window is started without writing any picture, so there is nothing to preview.
    form = &startMainWindow();
    commands().Mpriv_Click();
    EXPECT_FALSE(frame().button(FrameButton::Print).isEnabled());
    EXPECT_EQ(page().size(), third);
    // The expected blank page is a third-size image of the same format, filled with the page
    // widget's Base colour and compared pixel for pixel.
    QImage blank(third, page().format());
    blank.fill(frame().page().palette().color(QPalette::Base));
    EXPECT_EQ(page(), blank);
    frame().close();

    // Once a picture shows, the frame's Print follows the main window's.
    showing();
    commands().Mpriv_Click();
    EXPECT_TRUE(frame().button(FrameButton::Print).isEnabled());
}

TEST_F(PrintPreview, APictureTooSmallToPaintLeavesABlankPageAndSaysSo)
{
    showing({1, 1}); // 20 twips: under a pixel at one third
    // The message is scripted before the command, and the frame still opens after it.
    prompts.expectMessage(QStringLiteral("The picture may be too small to display"), vbInformation,
                          QStringLiteral("Can't display picture"));
    commands().Mpriv_Click();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(page().size(), third);
    EXPECT_TRUE(test::redBox(page()).isNull());
    // At full size it paints.
    frame().Toolbar1_ButtonClick(FrameButton::ZoomIn);
    EXPECT_FALSE(test::redBox(page()).isNull());
    frame().close();
}

TEST_F(PrintPreview, PageSetupFromTheFrameRedrawsThePage)
{
    showing();
    commands().Mpriv_Click();
    frame().Toolbar1_ButtonClick(FrameButton::ZoomIn);
    const QRect before = test::redBox(page());
    Form9 &dialog = commands().pageSetup();
    // Opens page setup from the frame's toolbar, types 40 into Text1 and picks Option2, then
    // either confirms with Command1 or cancels with Command2.
    const auto setUp = [&](bool confirm) {
        whileOpen(
            dialog, [&] { frame().Toolbar1_ButtonClick(FrameButton::PageSetup); },
            [&] {
                dialog.Text1().selectAll();
                QTest::keyClicks(&dialog.Text1(), QStringLiteral("40"));
                dialog.Option2().click();
                (confirm ? dialog.Command1() : dialog.Command2()).click();
            });
    };
    // Cancelling changes neither the red box nor the page size.
    setUp(false);
    EXPECT_EQ(test::redBox(page()), before);
    EXPECT_EQ(page().size(), full);
    setUp(true);
    EXPECT_EQ(page().size(), full.transposed());
    // Landscape swaps the canvas's sides. Raising the top margin from 10 mm to 40 mm moves the box
    // 30 mm down: 30 × 56.7 twips / 15 ≈ 113 pixels.
    EXPECT_NEAR(test::redBox(page()).top() - before.top(), 30 * 56.7 / 15, 1);
    EXPECT_TRUE(frame().isVisible());
    frame().close();
}

} // namespace
} // namespace tervolo
