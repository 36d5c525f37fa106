/*
 * Drives the page setup dialog through its widgets on the printing fixture, then checks what
 * reaches the printing service, the form and the shared display scale. Each test opens the dialog,
 * acts and closes it inside a callback, and checks the stored state once the dialog is gone. In
 * these tests Command1 acts as OK and Command2 as Cancel. Text1 and Text2 hold the top and left
 * margins in millimetres, Option1 and Option2 pick portrait and landscape, and Command4 and
 * Command5 shrink and enlarge the picture by a quarter.
 */
#include "printing/printing_fixture.h"

#include "core/shared_state.h"
#include "printing/page_setup_dialog.h"
#include "printing/page_setup_preview.h"
#include "printing/page_view.h"
#include "printing/printing_commands.h"
#include "printing/printing_service.h"
#include "printing/up_down.h"
#include "viewer/document.h"
#include "viewer/main_window.h"

#include "support/fixed_border.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <string>

namespace tervolo {
namespace {

class PageSetupDialog : public test::PrintingFixture {
protected:
    Form9 &dialog() const { return commands().pageSetup(); }
    // Opens the dialog through the menu command and runs act while it is showing; in every test
    // here act also closes it.
    void whileSetupOpen(const std::function<void(Form9 &)> &act)
    {
        whileOpen(
            dialog(), [this] { commands().Mpage_Click(); }, [&] { act(dialog()); });
    }
    // Selecting all first makes the keystrokes replace the box's text instead of adding to it.
    static void type(QLineEdit &box, const QString &text)
    {
        box.selectAll();
        QTest::keyClicks(&box, text);
    }
};

TEST_F(PageSetupDialog, TheOrientationGoesBackUnlessOkAndTheSlideShowComesBackEveryWay)
{
    showing({100, 50}, 2);
    const struct {
        const char *how;
        std::function<void(Form9 &)> close;
        PageOrientation after;
    } cases[] = {
        {"OK", [](Form9 &d) { d.Command1().click(); }, PageOrientation::Landscape},
        {"Cancel", [](Form9 &d) { d.Command2().click(); }, PageOrientation::Portrait},
        {"close box", [](Form9 &d) { d.close(); }, PageOrientation::Portrait},
        {"Esc", [](Form9 &d) { QTest::keyClick(&d, Qt::Key_Escape); }, PageOrientation::Portrait},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Each pass starts from portrait, so only the way of closing decides the orientation left
        // afterwards.
        service().setOrientation(PageOrientation::Portrait);
        // Starting the slide show first lets the test see the dialog pause it and see it resume
        // after any close.
        form->MTrun_Click();
        ASSERT_TRUE(form->slideShowRunning());
        whileSetupOpen([&](Form9 &d) {
            EXPECT_FALSE(form->slideShowRunning());
            const QSize portrait = d.Picture1().size();
            d.Option2().click();
            // Applied to the printer at once, and the page turns.
            EXPECT_EQ(service().orientation(), PageOrientation::Landscape);
            EXPECT_EQ(d.Picture1().size(), portrait.transposed());
            c.close(d);
        });
        EXPECT_EQ(service().orientation(), c.after);
        EXPECT_TRUE(form->slideShowRunning());
        // Stops the slide show so the next pass can start it again from the same state.
        form->MTrun_Click();
    }
    // Opened in landscape after an OK, the close box still gives landscape back.
    service().setOrientation(PageOrientation::Landscape);
    // Option1 applies portrait at once, yet the close box gives back the landscape the dialog
    // opened with.
    whileSetupOpen([](Form9 &d) {
        EXPECT_TRUE(d.Option2().isChecked());
        d.Option1().click();
        d.close();
    });
    EXPECT_EQ(service().orientation(), PageOrientation::Landscape);
}

TEST_F(PageSetupDialog, OkChecksEveryBoxBeforeItStoresAnything)
{
    showing();
    program->shared().DisplayScale = 1;
    whileSetupOpen([&](Form9 &d) {
        // Enlarges the picture from 1 to 1.25, which must not reach the shared scale until an OK
        // succeeds.
        d.Command5().click();
        // Each margin beyond what its field holds (about 577.9 mm).
        const struct {
            const char *top, *left;
        } tooLarge[] = {{"10.5", "1e9"}, {"99999", "10"}, {"-578", "10"}, {"10.5", "578"}};
        for (const auto &c : tooLarge) {
            SCOPED_TRACE(std::string(c.top) + " / " + c.left);
            type(d.Text1(), QString::fromLatin1(c.top));
            type(d.Text2(), QString::fromLatin1(c.left));
            // Each refused OK is expected to show this Overflow message, and the dialog, margins
            // and scale stay as they were.
            prompts.expectMessage(QStringLiteral("Overflow"), vbCritical, applicationTitle());
            d.Command1().click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(form->MarginTop(), 567) << "nothing stored";
            EXPECT_EQ(form->MarginLeft(), 567);
            EXPECT_EQ(program->shared().DisplayScale, 1);
        }
        // The top box still holds 10.5 and 7abc reads as 7, so OK stores 10 mm and 595 twips for
        // the top and 7 mm and 397 twips (7 x 56.7 = 396.9) for the left.
        type(d.Text2(), QStringLiteral("7abc"));
        d.Command1().click();
    });
    EXPECT_EQ(form->MarginTop(), 595);
    EXPECT_EQ(form->MarginLeft(), 397);
    EXPECT_EQ(service().PageTopMM, 10);
    EXPECT_EQ(service().PageLeftMM, 7);
    EXPECT_EQ(program->shared().DisplayScale, 1.25);
}

TEST_F(PageSetupDialog, TypingRedrawsNothingUntilAStepperOrAnArrowKeyActs)
{
    showing();
    whileSetupOpen([&](Form9 &d) {
        const QImage opened = d.Picture1().canvas();
        const int top = test::redBox(opened).top();
        type(d.Text1(), QStringLiteral("50"));
        EXPECT_EQ(d.Picture1().canvas(), opened);
        // The arrow key steps from the typed 50, so the preview jumps from the opened 10 mm
        // straight to 51 mm.
        QTest::keyClick(&d.Text1(), Qt::Key_Up);
        EXPECT_EQ(d.Text1().text(), QStringLiteral("51"));
        // 41 mm lower at a tenth: 41 x 56.7 / 10 twips, 15 a pixel.
        EXPECT_NEAR(test::redBox(d.Picture1().canvas()).top() - top, 41 * 56.7 / 150, 1);
        QTest::keyClick(&d.Text1(), Qt::Key_Down);
        QTest::keyClick(&d.Text1(), Qt::Key_Down);
        EXPECT_EQ(d.Text1().text(), QStringLiteral("49"));
        // The coarse steppers: 10 mm for the top, 15 mm for the left.
        d.upDown(Stepper::TopCoarse).upButton().click();
        d.upDown(Stepper::LeftCoarse).downButton().click();
        EXPECT_EQ(d.Text1().text(), QStringLiteral("59"));
        EXPECT_EQ(d.Text2().text(), QStringLiteral("-5"));
        d.Command2().click();
    });
    EXPECT_EQ(form->MarginTop(), 567);
}

TEST_F(PageSetupDialog, ItsPreviewShowsTheValuesNotYetStored)
{
    showing();
    whileSetupOpen([&](Form9 &d) {
        test::expectFixedBorder(d, true);
        type(d.Text1(), QStringLiteral("30"));
        // Shrinks the picture to three quarters before the preview opens, so the preview draws it
        // at 0.75.
        d.Command4().click();
        Form16 &preview = d.previewWindow();
        whileOpen(
            preview, [&] { d.Command3().click(); },
            [&] {
                test::expectFixedBorder(preview, true);
                const QRect box = test::redBox(preview.Picture1().canvas());
                // The typed 30 mm is 1701 twips and the left stays 567; the preview divides origin
                // plus margins by 45 twips a pixel.
                const QPointF at = (service().printableOrigin() + QPointF(567, 1701)) / 45;
                EXPECT_NEAR(box.left(), at.x(), 1);
                EXPECT_NEAR(box.top(), at.y(), 1);
                EXPECT_NEAR(box.width(), 100 * 0.75 * 20 / 45, 1);
                preview.Command1().click();
            });
        // Closing the preview returns to the dialog with the typed text kept.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Text1().text(), QStringLiteral("30"));
        d.Command2().click();
    });
    EXPECT_EQ(form->MarginTop(), 567);
    EXPECT_EQ(program->shared().DisplayScale, 1);
}

TEST_F(PageSetupDialog, APrinterGoneAtOpeningLeavesOnlyCancelHelpAndTheSteppers)
{
    showing();
    // The printer counts as gone for this opening, which shows the warning expected below.
    service().setPrinterOffered([] { return false; });
    prompts.expectMessage(QStringLiteral("A default printer does not exist. You need to install a printer."),
                          vbExclamation, QStringLiteral("Error on printing"));
    whileOpen(
        dialog(), [this] { dialog().showFrom(*form); },
        [&] {
            Form9 &d = dialog();
            for (QWidget *off : std::initializer_list<QWidget *>{&d.Command1(), &d.Command3(), &d.Option1(),
                                                                 &d.Option2(), &d.Text1(), &d.Text2()})
                EXPECT_FALSE(off->isEnabled()) << off->metaObject()->className();
            for (QWidget *on : std::initializer_list<QWidget *>{&d.Command2(), &d.Command6(), &d.Command4(),
                                                                &d.Command5(), &d.upDown(Stepper::TopFine)})
                EXPECT_TRUE(on->isEnabled()) << on->metaObject()->className();
            d.Command2().click();
        });
    // The next opening with the printer back starts usable again.
    service().setPrinterOffered({});
    // After setPrinterOffered gets an empty function, this opening has OK and the top box enabled
    // again.
    whileSetupOpen([](Form9 &d) {
        EXPECT_TRUE(d.Command1().isEnabled());
        EXPECT_TRUE(d.Text1().isEnabled());
        d.Command2().click();
    });
}

} // namespace
} // namespace tervolo
