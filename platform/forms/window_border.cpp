#include "platform/forms/window_border.h"

#include <QWidget>

namespace tervolo {

void setFixedBorder(QWidget &window, FixedBorder border)
{
    // Customised, so that the window system adds no button of its own.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    flags |= border == FixedBorder::ToolWindow ? Qt::Tool : Qt::Dialog;
    if (border != FixedBorder::DialogWithoutControlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    window.setWindowFlags(flags);
}

} // namespace tervolo
