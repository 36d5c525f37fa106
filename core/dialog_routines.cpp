#include "core/dialog_routines.h"

#include "core/file_name_manupulator.h"
#include "libs/runtime/numbers.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/animated_rectangle.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "platform/prompts/prompt_service.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <qdrawutil.h>

#include <cerrno>
#include <new>
#include <sys/stat.h>

namespace tervolo {
namespace {

// Where a dialog that is not shown yet will appear: centred over its parent
// window, or over the window it flies from.
QRect plannedGeometry(QDialog &form, const QWidget &from)
{
    form.adjustSize();
    QRect target = form.frameGeometry();
    if (!form.testAttribute(Qt::WA_Moved)) {
        const QWidget *anchor = form.parentWidget() ? form.parentWidget()->window() : from.window();
        target.moveCenter(anchor->frameGeometry().center());
        form.move(target.topLeft());
    }
    return target;
}

QRect screenRect(const QWidget &widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

} // namespace

namespace {

// The dialog waits unseen while the rectangle flies to it inside the
// dialog's own modal loop, so no event loop of ours runs handlers early.
void flyThenShowModally(const QRect &from, QDialog &form, const QWidget &anchor)
{
    const QRect to = plannedGeometry(form, anchor);
    const bool flies = rectangleAnimationTime() > 0;
    if (flies)
        form.setWindowOpacity(0.0);
    QPointer<QDialog> guard(&form);
    animateRectangle(from, to, [guard] {
        if (guard)
            guard->setWindowOpacity(1.0);
    });
    form.exec();
}

} // namespace

void ShowFormAnimated(QWidget &from, QDialog &form) { flyThenShowModally(from.window()->frameGeometry(), form, from); }

void ShowFormZoomed(QWidget &button, QDialog &form) { flyThenShowModally(screenRect(button), form, button); }

void DrawFormEdge(QPainter &painter, const QRect &clientRect)
{
    qDrawWinPanel(&painter, clientRect, QPalette(), false);
}

void lockTextBox(QLineEdit &box)
{
    box.setReadOnly(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box.setPalette(palette);
}

void UnloadAllWindows(const QWidget *except)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != except)
            window->close();
    }
}

void ReportLoadError(QWidget &form, const RuntimeError &error)
{
    if (error.number() == ErrOutOfMemory)
        MsgBox(QStringLiteral("Out of memory. Close one or more program and try again."), vbCritical,
               QStringLiteral("Out of memory"));
    else
        MsgBox(error.description(), vbCritical, QStringLiteral("Error"));
    form.hide();
    form.deleteLater();
}

bool loadOrReport(QWidget &form, const std::function<void()> &load)
{
    try {
        load();
        return true;
    } catch (const RuntimeError &error) {
        ReportLoadError(form, error);
    } catch (const std::bad_alloc &) {
        ReportLoadError(form, RuntimeError(ErrOutOfMemory));
    }
    return false;
}

void ShowListToolTip(FileListBox &list, double xTwips, double yTwips)
{
    const QPoint point(int(wholeNumber(twipsToPixels(xTwips))), int(wholeNumber(twipsToPixels(yTwips))));
    const int index = list.itemFromPoint(point);
    list.setToolTip(index >= 0 && index < list.ListCount() ? list.List(index) : QString());
}

bool ValidateName(const QString &name, const QString &kind)
{
    static const QString forbidden = QStringLiteral("><|?*:/\\\"");
    for (const QChar c : name) {
        if (forbidden.contains(c)) {
            MsgBox(QStringLiteral("A ") + kind + QStringLiteral(" name can't contain any of the following characters:")
                       + QLatin1Char('\n') + QStringLiteral("\\/:*?''<>|"),
                   vbCritical, QStringLiteral("Invalid character"));
            return true;
        }
    }
    return false;
}

void CreateNewFolder(FolderListBox &list)
{
    QString lastNewFolderName;
    for (;;) {
        lastNewFolderName =
            InputBox(QStringLiteral("Give a name to the folder you want to create under ") + list.Path(),
                     QStringLiteral("Create new folder"), lastNewFolderName);
        if (lastNewFolderName.isEmpty())
            return;
        if (ValidateName(lastNewFolderName, QStringLiteral("folder")))
            continue;
        const QString path = FileNames.AddSlashWithPath(list.Path()) + lastNewFolderName;
        if (FileNames.FileExists(path)) {
            MsgBox(QStringLiteral("A folder with name you specified already exists. Specify a different folder name."),
                   vbCritical, QStringLiteral("Error creating folder"));
            continue;
        }
        if (::mkdir(toNativeName(path).constData(), 0777) != 0) {
            MsgBox(errorDescription(errorNumberFromErrno(errno)), vbCritical, QStringLiteral("Can't create folder"));
            return;
        }
        list.Refresh();
        list.setPath(path);
        return;
    }
}

} // namespace tervolo
