#include "core/deferred_icon_style.h"

#include "core/resource_pictures.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace tervolo {

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    const bool deferred = icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
    if (!deferred)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Asked with what the option tells of the direction, but without the
    // widget, which may be gone by the time the icon is drawn, as may the
    // style.
    const std::optional<QStyleOption> given = option ? std::optional<QStyleOption>(*option) : std::nullopt;
    return deferredIcon([style = QPointer<QStyle>(baseStyle()), icon, given] {
        QStyle *drawing = style ? style.data() : QApplication::style();
        return drawing->standardIcon(icon, given ? &*given : nullptr);
    });
}

} // namespace tervolo
