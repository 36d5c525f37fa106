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
#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <qdrawutil.h>

#include <cerrno>
#include <memory>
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

// Stands in for a dialog while the rectangle flies to it. Shown modally
// without a window on the screen, it refuses the user's input to every window
// of the program as the dialog will, so that no click or key starts another
// command meanwhile; its loop runs the timers and the flight's steps.
class FlightWait : public QWidget {
public:
    FlightWait()
    {
        setAttribute(Qt::WA_DontShowOnScreen);
        setWindowModality(Qt::ApplicationModal);
    }

    void run()
    {
        show();
        m_loop.exec(QEventLoop::DialogExec);
        hide();
    }
    void end() { m_loop.quit(); }

private:
    QEventLoop m_loop;
};

// Follows a dialog that is not on the screen yet. A dialog closed meanwhile
// is rejected, as a shown one is, and one that ended or went away is not to
// be shown any more.
class UnshownDialog : public QObject {
public:
    explicit UnshownDialog(QDialog &form) : m_form(&form)
    {
        form.installEventFilter(this);
        connect(&form, &QDialog::finished, this, [this] { m_ended = true; });
    }

    bool stillToShow() const { return m_form && !m_ended; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the type first: a dialog being destroyed sends events while it
        // is no longer a QDialog, and the pointer must not be read as one then.
        if (event->type() != QEvent::Close || m_ended || watched != m_form)
            return false;
        m_form->reject();
        if (stillToShow()) {
            // The dialog's reject refused, as it may while it works.
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QPointer<QDialog> m_form;
    bool m_ended = false;
};

// Flies the rectangle to `to` while the dialog waits off the screen; returns
// whether the dialog is still to be shown once the rectangle has landed.
bool flewToDialog(const QRect &from, const QRect &to, QDialog &form)
{
    const UnshownDialog dialog(form);
    flyRectangleUntilLanded(from, to);
    return dialog.stillToShow();
}

// A window that is mapped stays on the screen whatever its opacity, unless a
// compositing manager runs: so the dialog is mapped only once the rectangle
// has landed, in its own modal loop after the flight's.
void flyThenShowModally(const QRect &from, QDialog &form, const QWidget &anchor)
{
    if (flewToDialog(from, plannedGeometry(form, anchor), form))
        form.exec();
}

} // namespace

void flyRectangleUntilLanded(const QRect &from, const QRect &to)
{
    // Shared with the rectangle, which may land after this call has returned.
    auto landed = std::make_shared<bool>(false);
    FlightWait wait;
    QPointer<FlightWait> waiting(&wait);
    animateRectangle(from, to, [landed, waiting] {
        *landed = true;
        if (waiting)
            waiting->end();
    });
    // A flight of no time has landed already.
    if (!*landed)
        wait.run();
}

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
