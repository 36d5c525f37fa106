/*
 * Shows the runtime's prompts through Qt dialogs: message boxes, an input box, file, folder,
 * colour and printer choosers. A message-box style packs the button set in its low three bits, the
 * icon in the bits of 0x70 and the default button in its own flags. A runtime filter string
 * alternates descriptions and ';'-separated patterns between '|' signs and is turned into Qt name
 * filters; a lone "*.exe" pattern becomes a list of executable files instead. makeFileDialog
 * builds a file dialog and runFileDialog runs and deletes it.
 */
#include "platform/prompts/desktop_prompts.h"

#include "libs/settings/text_codec.h"
#include "platform/forms/window_border.h"
#include "platform/prompts/input_box_dialog.h"
#include "platform/prompts/print_file_check.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace tervolo {
namespace {

QMessageBox::Icon iconOf(int style)
{
    // Only the icon bits of the style are compared; a value there that matches none of the four
    // cases shows no icon.
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QList<int> answers;
};

ButtonSet buttonsOf(int style)
{
    // Buttons and answers are listed in the same order, so an index into one serves the other; a
    // combination matching no case gets OK alone.
    switch (style & 0x7) {
    case vbOKCancel: return {{QMessageBox::Ok, QMessageBox::Cancel}, {vbOK, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, {vbAbort, vbRetry, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {vbYes, vbNo, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, QMessageBox::No}, {vbYes, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, QMessageBox::Cancel}, {vbRetry, vbCancel}};
    default: return {{QMessageBox::Ok}, {vbOK}};
    }
}

int defaultButtonIndex(int style)
{
    // The third-button flag wins when both flags are set; without either the first button is the
    // default.
    if (style & vbDefaultButton3)
        return 2;
    return (style & vbDefaultButton2) ? 1 : 0;
}

} // namespace

int defaultAnswer(int style)
{
    const QList<int> answers = buttonsOf(style).answers;
    // An index past the buttons there are, such as the third for OK and Cancel, falls back to the
    // first answer.
    return answers.value(defaultButtonIndex(style), answers.first());
}

namespace {

// Programs here carry no extension: the folders and the files that may be
// executed are what "*.exe" asked for.
class ProgramFilesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Without a file-system model underneath there is nothing to test, so every row passes.
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        // Folders stay so that the user can walk into them.
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

// The filter keeps its own text; every file passes the name test and the
// proxy keeps the programs.
void listProgramFiles(QFileDialog &dialog, const QString &runtimeFilter)
{
    // A proxy model takes effect only in Qt's own dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setProxyModel(new ProgramFilesOnly(&dialog));
    // Only the description before the first '|' is kept, with "(*)" so that every name matches:
    // "Programs|*.exe" becomes "Programs (*)", shown without its pattern.
    dialog.setNameFilter(runtimeFilter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (*)"));
}

// Qt's dialog opens at a size of its own that cuts the columns of its file
// list: it takes two thirds of the window it belongs to, at least 800 x 500,
// within the screen's work area.
QSize fileDialogSize(const QWidget *parent)
{
    QSize size(800, 500);
    if (parent)
        size = size.expandedTo(parent->window()->size() * 2 / 3);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

// Each column of the detailed list as wide as what it shows, the name
// taking the rest.
void fitFileColumns(QFileDialog &dialog)
{
    // The detailed list is found by its object name; when there is none, the columns stay as Qt
    // sets them.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the mode for all sections, so that the name column alone stretches.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

QFileDialog *makeFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    auto *dialog = new QFileDialog(parent, request.title, request.initialFolder);
    dialog->resize(fileDialogSize(parent));
    // Qt's own dialog, the same on every desktop: its filters match without
    // regard to case, as the file list's patterns do.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    fitFileColumns(*dialog);
    // A program filter sets no name filters and selects no file name.
    if (isProgramFilter(request.filter)) {
        listProgramFiles(*dialog, request.filter);
        return dialog;
    }
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // The runtime's filter index counts from 1 and is clamped: 0 picks the first filter, 5
        // among three picks the third.
        const int index = qBound(1, request.filterIndex, int(filters.size())) - 1;
        dialog->selectNameFilter(filters.at(index));
    }
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

FileDialogAnswer runFileDialog(QFileDialog *dialog)
{
    FileDialogAnswer answer;
    const QStringList filters = dialog->nameFilters();
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        answer.accepted = true;
        answer.path = dialog->selectedFiles().constFirst();
        // Turned back into a 1-based index; a filter not in the list gives 0.
        answer.filterIndex = int(filters.indexOf(dialog->selectedNameFilter())) + 1;
    }
    // The dialog is deleted here whether or not the user accepted, so a caller must not use it
    // after this call.
    delete dialog;
    return answer;
}

} // namespace

bool isProgramFilter(const QString &runtimeFilter)
{
    const QStringList parts = runtimeFilter.split(QLatin1Char('|'));
    // Exactly one description and one pattern, compared without regard to case: "Programs|*.EXE"
    // counts, "Programs|*.exe;*.com" does not.
    return parts.size() == 2 && parts.at(1).compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0;
}

QStringList qtNameFilters(const QString &runtimeFilter)
{
    // Matches a parenthesised pattern list at the end of a description, so that "Text
    // (*.txt)|*.txt" shows its patterns once, not twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = runtimeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // A last description without patterns after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.remove(trailingPatterns);
        // Qt separates patterns with spaces: "*.bmp;*.gif" becomes "(*.bmp *.gif)".
        const QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

// A file name outside UTF-8 keeps its odd bytes as characters that no font
// draws; the user reads them as stand-ins.
int DesktopPrompts::messageBox(QWidget *parent, const QString &text, int style, const QString &title)
{
    QMessageBox box(iconOf(style), displayedName(title), displayedName(text), QMessageBox::NoButton, parent);
    // Markup in the message is shown as the characters typed.
    box.setTextFormat(Qt::PlainText);
    setFixedBorder(box, FixedBorder::Dialog);
    const ButtonSet set = buttonsOf(style);
    QList<QPushButton *> made;
    for (const auto button : set.buttons)
        made << box.addButton(button);
    // Picks the button by the same index rule as defaultAnswer, so the two agree.
    box.setDefaultButton(made.value(defaultButtonIndex(style), made.first()));
    // Wide enough for its title, which the window system would cut otherwise.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int wanted = box.fontMetrics().horizontalAdvance(title) + 140;
        // The spacer takes a new last row spanning every column, keeping the box at least as wide
        // as the title needs.
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    // clickedButton() is null when the box is closed without a button, which gives -1 here.
    const auto index = made.indexOf(box.clickedButton());
    if (index >= 0)
        return set.answers.at(index);
    // Closed without a button: the runtime answers Cancel when there is one.
    return set.answers.contains(vbCancel) ? int(vbCancel) : set.answers.first();
}

std::optional<QString> DesktopPrompts::inputBox(QWidget *parent, const QString &prompt, const QString &title,
                                                const QString &defaultText)
{
    InputBoxDialog dialog(parent, displayedName(prompt), displayedName(title), defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

FileDialogAnswer DesktopPrompts::openFile(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog *dialog = makeFileDialog(parent, request);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

FileDialogAnswer DesktopPrompts::saveFile(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog *dialog = makeFileDialog(parent, request);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    return runFileDialog(dialog);
}

QString DesktopPrompts::chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder)
{
    // An empty string when the user cancels.
    return QFileDialog::getExistingDirectory(parent, title, initialFolder);
}

std::optional<QColor> DesktopPrompts::chooseColor(QWidget *parent, const QColor &initial, const QString &title)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    // QColorDialog returns an invalid colour when the user cancels.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool DesktopPrompts::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    keepFileCheckOffLinks(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tervolo
