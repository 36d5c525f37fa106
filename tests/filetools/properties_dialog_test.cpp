/*
 * Drives the Properties dialog (Form10) through the main window. Mprop_Click opens the dialog
 * modally, so each test first registers a whenModal action that inspects the dialog and closes it.
 * NoDefaults hides any desktop default, so the program box reads "No associated application." The
 * tests check that the read-only box is written only on OK, that a running slide show pauses while
 * the dialog is open, and how a file deleted after it was shown is handled.
 */
#include "filetools/properties_dialog.h"
#include "filetools/shell_commands.h"

#include "platform/shell/desktop_applications.h"
#include "platform/shell/file_attributes.h"
#include "viewer/command_set.h"
#include "viewer/frame_image.h"
#include "viewer/main_window.h"
#include "viewer/slide_show.h"

#include "shell_fixture.h"
#include "support/fixed_border.h"
#include "support/pictures.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// Reports no installed programs and no default for any file.
class NoDefaults : public DesktopApplications {
public:
    QList<DesktopApplication> installed() const override { return {}; }
    std::optional<DesktopApplication> defaultFor(const QString &) const override { return std::nullopt; }
};

class PropertiesDialog : public test::ShownPicture {
protected:
    NoDefaults applications;
};

TEST_F(PropertiesDialog, ShowsTheShownFileAndOkWritesTheChangedBox)
{
    Form1 &form = showPicture();
    bool shownAsExpected = false;
    // Registered before Mprop_Click because that call blocks in the dialog's exec() until the
    // dialog closes.
    test::whenModal<Form10>([&](Form10 &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Properties"));
        test::expectFixedBorder(dialog, true);
        EXPECT_EQ(dialog.Text1()->text(), shown);
        EXPECT_TRUE(dialog.Text1()->isReadOnly());
        EXPECT_EQ(dialog.Label4()->text(), QStringLiteral("Bitmap Image file"));
        // The size text is the byte count, with one leading blank and two blanks before "byte".
        EXPECT_EQ(dialog.Label2()->text(), QStringLiteral(" %1  byte").arg(QFileInfo(shown).size()));
        EXPECT_FALSE(dialog.Label6()->text().isEmpty());
        EXPECT_EQ(dialog.Text2()->text(), QStringLiteral("No associated application."));
        EXPECT_FALSE(dialog.Picture1()->pixmap().isNull());
        EXPECT_FALSE(dialog.Picture2()->pixmap().isNull());
        EXPECT_FALSE(dialog.Check1()->isChecked());
        EXPECT_FALSE(dialog.Check2()->isEnabled());
        shownAsExpected = true;
        // Ticks the box and presses OK; only then is the attribute written.
        dialog.Check1()->click();
        dialog.Command1_Click();
    });
    Mprop_Click(form, applications);
    EXPECT_TRUE(shownAsExpected);
    EXPECT_EQ(fileAttributes(shown).value_or(0) & FILE_ATTRIBUTE_READONLY, quint32(FILE_ATTRIBUTE_READONLY));

    // Cancel after a change leaves the file as it was.
    test::whenModal<Form10>([](Form10 &dialog) {
        // Loads ticked, showing the attribute written in the first round.
        EXPECT_TRUE(dialog.Check1()->isChecked());
        dialog.Check1()->click();
        dialog.reject();
    });
    Mprop_Click(form, applications);
    EXPECT_TRUE(fileAttributes(shown).value_or(0) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(PropertiesDialog, ASlideShowWaitsWhileTheDialogIsOpen)
{
    Form1 &form = showPicture();
    // A second picture written before Mref_Click, so the folder holds two pictures when the slide
    // show starts.
    test::writePicture(folder.filePath(QStringLiteral("my pictures/b.bmp")), {20, 20}, Qt::blue);
    form.Mref_Click();
    form.MTrun_Click();
    ASSERT_TRUE(form.slideShowRunning());
    bool pausedInside = false;
    test::whenModal<Form10>([&](Form10 &dialog) {
        // Both must hold while the dialog is up: the dialog marks itself paused and the window's
        // slide show is stopped.
        pausedInside = dialog.slidePaused() && !form.slideShowRunning();
        dialog.reject();
    });
    Mprop_Click(form, applications);
    EXPECT_TRUE(pausedInside);
    // Running again once the dialog has closed.
    EXPECT_TRUE(form.slideShowRunning());
}

TEST_F(PropertiesDialog, AGoneFileIsReportedAndSwitchesTheFileCommandsOff)
{
    Form1 &form = showPicture();
    ASSERT_TRUE(form.commands().itemEnabled(MenuItem::Mprop));
    QFile::remove(shown);
    // The file is checked before any dialog opens, so no whenModal is registered; the message is
    // scripted instead.
    prompts.expectMessage(QStringLiteral("File not found"), vbInformation, applicationTitle());
    Mprop_Click(form, applications);
    EXPECT_FALSE(form.commands().itemEnabled(MenuItem::Mprop));
    EXPECT_FALSE(form.commands().buttonEnabled(ToolbarButton::Delete));
    // The shown picture's frame shrinks to 1 by 1.
    EXPECT_EQ(form.Image2().frameRect().size(), QSizeF(1, 1));
}

} // namespace
} // namespace tervolo
