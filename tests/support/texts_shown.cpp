/*
 * Finds the texts that a shown window's controls draw cut short, for tests that check a window's
 * layout. textsCutShort walks every descendant of the window, skips those not in sight, and sends
 * each remaining control to one check chosen by its kind. Labels and buttons are measured with
 * their font metrics against the room the widget or its style gives the text. A frame's caption is
 * checked against the frame's rectangle. Drive boxes, path boxes and folder lists count as cut
 * only when the shortened text lacks a tooltip holding the whole text.
 */
#include "support/texts_shown.h"

#include "platform/forms/drive_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "platform/forms/path_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace tervolo::test {
namespace {

// A caption as it is drawn: "&&" shows one "&", a lone "&" underlines.
QString drawnCaption(QString caption)
{
    // "\x01" holds each doubled ampersand while lone ones are removed, e.g. "Save && &Quit"
    // becomes "Save \x01 Quit", then "Save & Quit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

bool labelCut(const QLabel &label)
{
    // Rich text is laid out as a document, which plain font metrics cannot measure, so it is never
    // reported.
    if (label.text().isEmpty() || Qt::mightBeRichText(label.text()))
        return false;
    // contentsRect leaves out the frame but not the label's margin, so the margin is taken off
    // each side.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // With the wrap flag, boundingRect breaks lines within the room's width, so a wrapped label is
    // cut when it needs more height instead.
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label.fontMetrics().boundingRect(room, flags, label.text());
    return needed.width() > room.width() || needed.height() > room.height();
}

bool buttonCut(const QAbstractButton &button)
{
    // The option is filled as the button paints itself, so the style returns the same contents
    // rectangle it draws into.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const bool indicator = qobject_cast<const QCheckBox *>(&button) || qobject_cast<const QRadioButton *>(&button);
    // Radio buttons are tested first because they also count as having an indicator; any other
    // button, a tool button too, is measured as a push button.
    const QStyle::SubElement contents = qobject_cast<const QRadioButton *>(&button) ? QStyle::SE_RadioButtonContents
        : indicator                                                                 ? QStyle::SE_CheckBoxContents
                                                                                    : QStyle::SE_PushButtonContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    // The caption is measured as drawn: "&&" counts one "&" wide and a mnemonic "&" counts
    // nothing.
    int needed = button.fontMetrics().horizontalAdvance(drawnCaption(button.text()));
    // An icon adds its width plus 4 pixels to the caption's width.
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4;
    // A caption is one line, so its height is checked against one line's height.
    return needed > room.width() || button.fontMetrics().height() > room.height();
}

// The style places the caption at its own margin and as wide as it needs.
bool frameCaptionCut(const QGroupBox &frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.textAlignment = frame.alignment();
    // With the label sub-control set, the style places the caption as it would when painting the
    // frame.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect caption = frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame);
    // A title wider than the frame leaves part of its rectangle outside the frame's own rectangle.
    return !frame.rect().contains(caption);
}

// An entry wider than the list's view, without its whole name as its tooltip.
QStringList entriesCut(const FolderListBox &list)
{
    QStringList cut;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        const QRect place = list.visualItemRect(item);
        // The item rectangle is in viewport coordinates and right() is inclusive, so an entry
        // reaching column width or beyond runs past the view.
        if (place.right() >= list.viewport()->width() && item->toolTip() != item->text().trimmed())
            cut << item->text().trimmed();
    }
    return cut;
}

bool inSight(const QWidget &control, const QWidget &window)
{
    // A control hidden itself, or under a hidden parent, is not visible to the window.
    if (!control.isVisibleTo(&window))
        return false;
    // Each level from the control up to the window must lie wholly inside its parent; the loop
    // reaches the window because findChildren yields only descendants.
    for (const QWidget *w = &control; w != &window; w = w->parentWidget()) {
        const QRect inParent(w->mapTo(w->parentWidget(), QPoint(0, 0)), w->size());
        if (!w->parentWidget()->rect().contains(inParent))
            return false;
    }
    return true;
}

} // namespace

QStringList textsCutShort(const QWidget &window)
{
    QStringList cut;
    // Each entry reads like "QLabel 'File name:'", with the control's class name.
    const auto report = [&cut](const QWidget &control, const QString &text) {
        cut << QStringLiteral("%1 '%2'").arg(QLatin1String(control.metaObject()->className()), text);
    };
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (!inSight(*control, window))
            continue;
        // The else-if chain gives each control one check only, the first kind it matches.
        if (const auto *label = qobject_cast<const QLabel *>(control); label && labelCut(*label))
            report(*label, label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(control);
                 button && !button->text().isEmpty() && buttonCut(*button))
            report(*button, button->text());
        else if (const auto *frame = qobject_cast<const QGroupBox *>(control);
                 frame && !frame->title().isEmpty() && frameCaptionCut(*frame))
            report(*frame, frame->title());
        else if (const auto *drives = qobject_cast<const DriveListBox *>(control);
                 drives && drives->face().text != drives->currentText() && drives->toolTip() != drives->currentText())
            report(*drives, drives->currentText());
        else if (const auto *path = qobject_cast<const PathBox *>(control);
                 path && path->shownText() != path->text() && path->toolTip() != path->text())
            report(*path, path->text());
        else if (const auto *folders = qobject_cast<const FolderListBox *>(control))
            for (const QString &entry : entriesCut(*folders))
                report(*folders, entry);
    }
    // Empty when every control in sight shows its text whole.
    return cut;
}

} // namespace tervolo::test
