#include "core/deferred_icon_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstring>
#include <link.h>
#include <memory>

namespace tervolo {
namespace {

bool imagePluginLoaded()
{
    return dl_iterate_phdr(
               [](dl_phdr_info *info, std::size_t, void *) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, "/imageformats/") ? 1 : 0;
               },
               nullptr)
        != 0;
}

// A tool bar asks for its extension icons when it is built, long before it
// is ever too narrow to show them: they are made, and Qt's image plugins
// loaded to read them, only when drawn, and then they are the style's own.
TEST(DeferredIconStyle, AToolBarLoadsNoImagePluginUntilItsExtensionIconIsDrawn)
{
    ASSERT_FALSE(imagePluginLoaded()) << "a plugin was loaded before the test";
    auto *style = new DeferredIconStyle;
    QApplication::setStyle(style);
    {
        QToolBar bar;
        bar.addAction(QStringLiteral("One"));
        bar.adjustSize();
        EXPECT_FALSE(imagePluginLoaded());
    }
    std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                            QStyle::SP_ToolBarVerticalExtensionButton};
    for (const QStyle::StandardPixmap icon : icons) {
        SCOPED_TRACE(int(icon));
        const QImage drawn = style->standardIcon(icon).pixmap(16).toImage();
        EXPECT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, plain->standardIcon(icon).pixmap(16).toImage());
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
}

} // namespace
} // namespace tervolo
