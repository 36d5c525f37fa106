// Debian's mscompress and msexpand (package mscompress) as second opinions on
// the format; skipped where they are not installed.
#include "libs/codecs/szdd.h"

#include "support/test_environment.h"
#include "szdd_fixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo::szdd {
namespace {

using test::photoLikeBytes;
using test::randomBytes;

// findExecutable returns an empty string when the program is not on the search path, and the tests
// read that empty result as "not installed" and skip.
QString program(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// Runs a program to its end; fails the test unless it exits with 0.
QByteArray run(const QString &program, const QStringList &arguments, const QString &input = {})
{
    QProcess process;
    // The input file is fed as standard input only when one is given, because msexpand reads the
    // compressed bytes from standard input and writes the expanded bytes to standard output.
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    process.start(program, arguments);
    // These are EXPECT checks, not ASSERT, so the function still returns whatever output was read
    // and the loop goes on to the remaining samples.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The samples are an empty file, one byte, one byte past the 4096-byte window, long runs of one
// letter and of blanks, repeated text, and a 200 KB photo-like picture.
std::vector<std::pair<const char *, QByteArray>> samples()
{
    return {
        {"empty", {}},
        {"one byte", "x"},
        {"4097 random bytes", randomBytes(4097, 21)},
        {"5000 equal bytes", QByteArray(5000, 'q')},
        {"5000 blanks", QByteArray(5000, ' ')},
        {"text", QByteArray("the quick brown fox jumps over the lazy dog. ").repeated(300)},
        {"photo-like", photoLikeBytes(200 * 1024, 22)},
    };
}

TEST(SzddInterop, MsexpandReadsWhatWeWrite)
{
    const QString msexpand = program("msexpand");
    if (msexpand.isEmpty())
        GTEST_SKIP() << "msexpand is not installed";
    QTemporaryDir dir;
    for (const auto &[what, content] : samples()) {
        SCOPED_TRACE(what);
        // Every round overwrites the same file name.
        const QString compressed = dir.filePath(QStringLiteral("ours.bm_"));
        tervolo::test::writeFile(compressed, *compress(content, 'p'));
        EXPECT_EQ(run(msexpand, {}, compressed), content);
    }
}

TEST(SzddInterop, WeReadWhatMscompressWrites)
{
    const QString mscompress = program("mscompress");
    if (mscompress.isEmpty())
        GTEST_SKIP() << "mscompress is not installed";
    QTemporaryDir dir;
    int i = 0;
    for (const auto &[what, content] : samples()) {
        SCOPED_TRACE(what);
        // Each sample gets its own numbered name. mscompress writes its result beside the source
        // with "_" appended, and that is the file read below.
        const QString source = dir.filePath(QStringLiteral("picture%1.bmp").arg(++i));
        tervolo::test::writeFile(source, content);
        // The output of mscompress is ignored; only its exit is checked.
        run(mscompress, {source});
        const Expanded expanded = expand(tervolo::test::readFile(source + QLatin1Char('_')));
        EXPECT_EQ(expanded.error, LzError::Ok);
        // mscompress itself garbles files shorter than 16 bytes.
        if (content.size() >= 16) {
            EXPECT_EQ(expanded.bytes, content);
        }
    }
}

} // namespace
} // namespace tervolo::szdd
