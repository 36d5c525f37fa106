#include "support/gif_writer.h"
#include "support/pictures.h"
#include "support/test_environment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tervolo {
namespace {

QByteArray twoFrameGif()
{
    test::GifWriter gif(16, 16, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    gif.graphicControl(10).image({0, 0, 16, 16}, 0).graphicControl(10).image({0, 0, 16, 16}, 1).trailer();
    return gif.bytes();
}

// The real program, started the way the desktop starts it, on the pictures
// that Qt's image plugins read (and a JPEG beside them), several of each at
// once so that the starts compete for the machine. A start that races a
// thread against the application's set-up ends by a signal now and then;
// every start here must end by itself (TERVOLO_END_AFTER_START) with 0.
TEST(SlowStart, EveryKindOfPictureStartsAndEndsWithoutASignal)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        const char *told; // what the start reports, if anything
    } kinds[] = {
        {"moving.gif", twoFrameGif(), nullptr},
        {"icon.ico", test::multiSizeIco({{16, Qt::red}, {32, Qt::blue}}), nullptr},
        {"palette.bmp", test::paletteBmp({40, 30}, Qt::blue), nullptr},
        {"broken.gif", test::readFile(test::dataPath(QStringLiteral("broken/garbage.gif"))), "Error on opening file"},
        {"photo.jpg", test::pictureBytes("jpg", {800, 600}, Qt::green), nullptr},
    };
    constexpr int StartsAtOnce = 8;
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Each file alone in its folder, so that every start reads just it.
        const QString path =
            dir.filePath(QStringLiteral("%1/%2").arg(QLatin1String(kind.name), QLatin1String(kind.name)));
        test::writeFile(path, kind.bytes);
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < StartsAtOnce; ++i) {
            auto &process = starts.emplace_back(std::make_unique<QProcess>());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TERVOLO_END_AFTER_START"), QStringLiteral("1"));
            process->setProcessEnvironment(environment);
            process->start(QStringLiteral(TERVOLO_TERVIX_PROGRAM), {path});
        }
        for (auto &process : starts) {
            // Only a hang guard, far beyond any start: the test is how it ends.
            const bool ended = process->waitForFinished(300000);
            if (!ended)
                process->kill();
            const QString told = QString::fromLocal8Bit(process->readAllStandardError());
            ASSERT_TRUE(ended) << "did not end by itself\n" << told.toStdString();
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << told.toStdString();
            EXPECT_EQ(process->exitCode(), 0) << told.toStdString();
            if (kind.told) {
                EXPECT_TRUE(told.contains(QLatin1String(kind.told))) << told.toStdString();
            }
        }
    }
}

} // namespace
} // namespace tervolo
