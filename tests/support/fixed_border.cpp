/*
 * Checks a window's type, title bar flags and size limits against the fixed-border rule stated in
 * the header.
 */
#include "support/fixed_border.h"

#include <QLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace tervolo::test {

void expectFixedBorder(QWidget &window, bool closeBox, bool toolWindow)
{
    SCOPED_TRACE(window.metaObject()->className());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), toolWindow ? Qt::Tool : Qt::Dialog);
    // Without it the window system puts in buttons of its own choice.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), closeBox);
    // Activating the layout first makes it apply its size constraint now, so that a fixed-size
    // layout shows up in minimumSize and maximumSize.
    if (window.layout())
        window.layout()->activate();
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

} // namespace tervolo::test
