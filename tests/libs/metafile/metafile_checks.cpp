#include "metafile_checks.h"

#include "support/metafile/metafile_fixtures.h"

#include <gtest/gtest.h>

namespace tervolo::test {

void expectAlignedText(const QImage &image)
{
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(countNear(image, QRect(10, 10, 90, 50), Qt::blue), 100);
    EXPECT_GT(countNear(image, QRect(10, 10, 90, 50), Qt::yellow), 100);
    EXPECT_EQ(countNear(image, QRect(0, 0, 192, 9), Qt::blue), 0);
    EXPECT_EQ(countNear(image, QRect(0, 0, 9, 192), Qt::yellow), 0);
    EXPECT_GT(countNear(image, QRect(110, 110, 70, 40), Qt::red), 100);
    EXPECT_EQ(countNear(image, QRect(182, 100, 10, 92), Qt::red), 0);
    EXPECT_EQ(countNear(image, QRect(100, 152, 92, 40), Qt::red), 0);
}

} // namespace tervolo::test
