#include "core/resource_pictures.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

// An icon reads each of its pictures only when a size first needs it, and
// draws every size as an icon holding all its pictures from the start does:
// from the picture made for it, or scaled from the right one.
TEST(ResourcePictures, AnIconReadOnDemandDrawsAsOneReadWhole)
{
    QIcon whole;
    whole.addPixmap(resourcePixmap(QStringLiteral(":/artwork/toolbar/02-open.png")));
    whole.addPixmap(resourcePixmap(QStringLiteral(":/artwork/toolbar/32/02-open.png")));
    ASSERT_EQ(whole.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
    for (const int side : {16, 32, 24, 12, 48}) {
        SCOPED_TRACE(side);
        const QIcon icon = toolbarIcon(2);
        EXPECT_EQ(icon.availableSizes(), whole.availableSizes());
        EXPECT_EQ(icon.pixmap(side).toImage(), whole.pixmap(side).toImage());
    }
}

// A deferred icon is made once, when first drawn; a copy detached after that
// (as adding a picture or a mask flag does) keeps the pictures.
TEST(ResourcePictures, ADeferredIconIsMadeOnceAndItsCopiesKeepIt)
{
    const QPixmap open = resourcePixmap(QStringLiteral(":/artwork/toolbar/02-open.png"));
    int made = 0;
    const QIcon icon = deferredIcon([&] {
        ++made;
        return QIcon(open);
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(icon.pixmap(16).toImage(), open.toImage());
    QIcon copy = icon;
    copy.setIsMask(false);
    EXPECT_EQ(copy.pixmap(16).toImage(), open.toImage());
    EXPECT_EQ(icon.pixmap(16).toImage(), open.toImage());
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace tervolo
