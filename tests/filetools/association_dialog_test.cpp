/*
 * Drives the file association dialog, Form17, against a FileAssociations store for one program
 * path, and checks what it writes to the classes root through classesRootDump. Each row has a tick
 * box, an edit button enabled only while the row is ticked, and a text that shows the edit program
 * picked in the Form14 chooser. Command1_Click commits every row and passes all of them to the
 * mirror, while reject writes nothing. NoApplications, RecordingMirror and DeniedAt stand in for
 * the desktop's application list, the desktop mirror and a store that refuses one key. Other tests
 * cover scrolling, whether text fits at several font sizes, and opening the dialog from a button.
 */
#include "filetools/association_dialog.h"
#include "filetools/open_with_dialog.h"

#include "libs/settings/registry.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/desktop_associations.h"
#include "support/fixed_border.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"
#include "support/texts_shown.h"

#include "classes_root.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

using namespace registry;

// The space in the path means written commands must quote it, as the expected dumps show.
const QString tervix = QStringLiteral("/opt/Tervolo 6/tervix");

using test::classesRootDump;

// Reports no installed programs and no default for any type, so nothing from the desktop's
// application list reaches the dialog.
class NoApplications : public DesktopApplications {
public:
    QList<DesktopApplication> installed() const override { return {}; }
    std::optional<DesktopApplication> defaultFor(const QString &) const override { return std::nullopt; }
};

class RecordingMirror : public AssociationMirror {
public:
    // Appends ".ext+ " or ".ext- " per row and returns an empty problem list; told keeps growing
    // across calls, so it holds every apply call in order.
    QStringList apply(const QList<AssociationRow> &rows, const QString &) override
    {
        for (const AssociationRow &row : rows)
            told += row.extension + (row.ticked ? QStringLiteral("+ ") : QStringLiteral("- "));
        return {};
    }
    QString told;
};

// The classes root as a user without the right to write one of its keys sees it.
class DeniedAt : public FileAssociations {
public:
    explicit DeniedAt(QString key) : FileAssociations(tervix), m_key(std::move(key)) {}

protected:
    // Only an exact, case-sensitive match with m_key is refused; every other key goes to the real
    // store.
    long openKey(const QString &subKey, bool create, HKEY *key) override
    {
        return subKey == m_key ? ERROR_ACCESS_DENIED : FileAssociations::openKey(subKey, create, key);
    }

private:
    QString m_key;
};

class AssociationDialog : public testing::Test {
protected:
    // Clicking rather than setting the state goes through the same path as a user, so the edit
    // button follows; asking for the current state does nothing.
    void tick(Form17 &dialog, int row, bool on)
    {
        if (dialog.Check1(row)->isChecked() != on)
            dialog.Check1(row)->click();
    }

    test::ScriptedPrompts prompts;
    NoApplications applications;
    RecordingMirror mirror;
};

TEST_F(AssociationDialog, OkWritesWhatTheRowsShowWithTheEditProgramChosenInOpenWith)
{
    test::RecordingProgram editor;
    FileAssociations associations(tervix);
    Form17 dialog(associations, &mirror, applications);
    test::expectFixedBorder(dialog, true);
    dialog.load();
    // A fresh classes root opens with all nine rows unticked and every edit button disabled.
    for (int row = 0; row < 9; ++row) {
        EXPECT_FALSE(dialog.Check1(row)->isChecked()) << row;
        EXPECT_FALSE(dialog.CBut(row)->isEnabled()) << row;
    }
    // In table order the rows are .bmp .gif .jpg .wmf .emf .ico .cur .kyv .jpe, so rows 2 and 5
    // are .jpg and .ico.
    tick(dialog, 2, true);
    tick(dialog, 5, true);
    EXPECT_TRUE(dialog.CBut(2)->isEnabled());

    // The handler is registered before the click below because it runs only while the chooser is
    // open modally.
    test::whenModal<Form14>([&](Form14 &chooser) {
        EXPECT_EQ(chooser.mode(), OpenWithMode::EditWith);
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Edit with"));
        EXPECT_EQ(chooser.Frame1()->title(), QStringLiteral("Click the program you want to use to edit the file"));
        EXPECT_EQ(chooser.Command1()->text(), QStringLiteral("OK"));
        chooser.Text1()->setText(editor.path());
        chooser.Command1()->click();
    });
    dialog.CBut(2)->click();

    EXPECT_EQ(dialog.EditWithIndex(), 2);
    EXPECT_EQ(dialog.Text1(2)->text(), editor.path());
    EXPECT_TRUE(dialog.Text1(5)->text().isEmpty());
    EXPECT_FALSE(dialog.Frame9()->isVisible());
    dialog.Command1_Click();

    // Only .jpg gets an Edit verb, because only it has an edit program. .ico's icon is "%1", the
    // file itself, while .jpg's is the program with an index. Both program and argument are quoted
    // in every command.
    EXPECT_EQ(classesRootDump(),
              QStringLiteral("[.ico]\n@=Qorvel_ICO\\0\n"
                             "[.jpg]\n@=Qorvel_JPG\\0\n"
                             "[Qorvel_ICO]\n"
                             "[Qorvel_ICO\\DefaultIcon]\n@=\"%1\"\\0\n"
                             "[Qorvel_ICO\\shell]\n"
                             "[Qorvel_ICO\\shell\\open]\n"
                             "[Qorvel_ICO\\shell\\open\\command]\n@=\"/opt/Tervolo 6/tervix\" \"%1\"\\0\n"
                             "[Qorvel_JPG]\n"
                             "[Qorvel_JPG\\DefaultIcon]\n@=/opt/Tervolo 6/tervix,30\\0\n"
                             "[Qorvel_JPG\\shell]\n"
                             "[Qorvel_JPG\\shell\\Edit]\n"
                             "[Qorvel_JPG\\shell\\Edit\\command]\n@=\"")
                  + editor.path()
                  + QStringLiteral("\" \"%1\"\\0\n"
                                   "[Qorvel_JPG\\shell\\open]\n"
                                   "[Qorvel_JPG\\shell\\open\\command]\n@=\"/opt/Tervolo 6/tervix\" \"%1\"\\0\n"));
    // The mirror gets all nine rows in table order, ticked or not.
    EXPECT_EQ(mirror.told, QStringLiteral(".bmp- .gif- .jpg+ .wmf- .emf- .ico+ .cur- .kyv- .jpe- "));

    // The next opening shows what OK wrote; unticking and OK takes it all back.
    Form17 again(associations, &mirror, applications);
    again.load();
    EXPECT_TRUE(again.Check1(2)->isChecked() && again.Check1(5)->isChecked());
    EXPECT_EQ(again.Text1(2)->text(), editor.path());
    EXPECT_TRUE(again.CBut(2)->isEnabled());
    tick(again, 2, false);
    tick(again, 5, false);
    EXPECT_FALSE(again.CBut(2)->isEnabled());
    again.Command1_Click();
    // After unticking, the extension keys remain but without a default, and both ProgID trees are
    // gone.
    EXPECT_EQ(classesRootDump(), QStringLiteral("[.ico]\n[.jpg]\n"));
}

TEST_F(AssociationDialog, CancelAndAMissingEditProgramWriteNothing)
{
    FileAssociations associations(tervix);
    Form17 dialog(associations, &mirror, applications);
    dialog.load();
    tick(dialog, 0, true);
    // An edit program that is not a file gives a critical message titled "Stop", and the chooser
    // stays open, as checked inside the handler.
    prompts.expectMessage(QStringLiteral("/no/editor is not a valid file"), vbCritical, QStringLiteral("Stop"));
    test::whenModal<Form14>([](Form14 &chooser) {
        chooser.Text1()->setText(QStringLiteral("/no/editor"));
        chooser.Command1()->click();
        EXPECT_TRUE(chooser.isVisible());
        chooser.reject();
    });
    dialog.CBut(0)->click();
    // After the chooser is cancelled, the row keeps no edit program, in either the text or the row
    // state.
    EXPECT_TRUE(dialog.Text1(0)->text().isEmpty());
    EXPECT_TRUE(dialog.rows().at(0).editCommand.isEmpty());
    dialog.reject();
    // reject writes nothing and never calls the mirror.
    EXPECT_EQ(classesRootDump(), QString());
    EXPECT_TRUE(mirror.told.isEmpty());
}

TEST_F(AssociationDialog, AnAccessDeniedStopsAtTheFailingRowWithItsMessage)
{
    // .wmf is row 3, so rows 0 to 2 are written before the refusal.
    DeniedAt associations(QStringLiteral(".wmf"));
    Form17 dialog(associations, &mirror, applications);
    dialog.load();
    for (int row = 0; row < 9; ++row)
        tick(dialog, row, true);
    prompts.expectMessage(
        QStringLiteral("Access is denied. You don't have administrative privilege to use this feature."), vbCritical,
        QStringLiteral("Error"));
    dialog.Command1_Click();

    // The dialog still closes as accepted after the failure message.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QList<AssociationRowState> rows = associations.readAll();
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(rows.at(row).ticked, row < 3) << row;
    // Only the rows before the failing one reach the mirror.
    EXPECT_EQ(mirror.told, QStringLiteral(".bmp+ .gif+ .jpg+ "));
}

TEST_F(AssociationDialog, ScrollingToTheEndShowsTheLastRowAtTheBottom)
{
    FileAssociations associations(tervix);
    // A null mirror is accepted; the rows are written without telling the desktop.
    Form17 dialog(associations, nullptr, applications);
    dialog.load();
    dialog.show();
    const QFrame &view = *dialog.Frame1();
    // A row counts as visible only if its whole tick box lies inside the frame's rectangle.
    const auto insideView = [&](int row) {
        const QRect box(dialog.Check1(row)->mapTo(&view, QPoint(0, 0)), dialog.Check1(row)->size());
        return view.rect().contains(box);
    };
    EXPECT_TRUE(insideView(0));
    EXPECT_FALSE(insideView(7));
    dialog.VScroll1()->setValue(dialog.VScroll1()->maximum());
    EXPECT_TRUE(insideView(7));
    EXPECT_FALSE(insideView(0));
    // The scroll ends at the rows' end, not past it.
    const QWidget &lastFrame = *dialog.Check1(7)->parentWidget();
    // At the maximum scroll value, the frame holding row 7's box ends exactly at the view's
    // bottom, so the scroll range stops at the rows' end.
    EXPECT_EQ(lastFrame.geometry().bottom(), view.rect().bottom());
    for (int row = 0; row < 9; ++row)
        EXPECT_FALSE(dialog.Image1(row)->pixmap().isNull()) << row;
}

// The hint above the rows lost its last word in a desktop font a little
// larger than ours; every text shows whole at the dialog's fixed size in
// the usual desktop sizes, the rows' at either end of the scroll.
TEST_F(AssociationDialog, EveryTextShowsWholeAtTheDesignSize)
{
    // The desktop font is saved so it can be restored after the loop.
    const QFont desktop = QApplication::font();
    for (const double points : {9.0, 10.0, 11.0}) {
        SCOPED_TRACE(points);
        QFont font = desktop;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        FileAssociations associations(tervix);
        Form17 dialog(associations, nullptr, applications);
        dialog.load();
        dialog.show();
        EXPECT_EQ(dialog.Label1()->text(),
                  QStringLiteral("Check the proper box to associate the application with the file type"));
        // The hint must end at least 5 pixels above the frame's top edge.
        EXPECT_LE(dialog.Label1()->geometry().bottom(), dialog.Frame1()->geometry().top() - 5)
            << "the hint keeps clear of the edge drawn around the rows";
        // Both scroll ends are checked because different rows are in view at each.
        for (const int scroll : {0, dialog.VScroll1()->maximum()}) {
            dialog.VScroll1()->setValue(scroll);
            EXPECT_EQ(test::textsCutShort(dialog), QStringList()) << "scrolled to " << scroll;
        }
    }
    // Only EXPECT checks come before this, so the font is always restored for later tests.
    QApplication::setFont(desktop);
}

TEST_F(AssociationDialog, TheOptionsButtonOpensItModally)
{
    QPushButton button(QStringLiteral("Set file association..."));
    button.show();
    bool shown = false;
    test::whenModal<Form17>([&](Form17 &dialog) {
        // Checked inside the handler because the dialog exists only while it is modal.
        shown = dialog.windowTitle() == QStringLiteral("Set file association") && dialog.rows().size() == 9;
        dialog.reject();
    });
    ShowFileAssociations(button);
    EXPECT_TRUE(shown);
    // Closing with reject from the button path leaves the classes root empty.
    EXPECT_EQ(classesRootDump(), QString());
}

} // namespace
} // namespace tervolo
