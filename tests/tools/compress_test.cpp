// The compress program as the viewer and a user run it: a process on files.
#include "libs/codecs/szdd.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

using test::readFile;
using test::writeFile;

// exitCode stays -1 unless the run finishes and reports one.
struct Outcome {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs the built compress program and waits up to 60000 ms; failures are only expected, so the
// test still goes on with whatever the process left.
Outcome runCompress(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TERVOLO_COMPRESS_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// "BM" then 20000 bytes, each value repeated 7 times and cycling through 251 values: bytes 0 to 6
// are 0, 7 to 13 are 1, so the data has runs that compress smaller.
QByteArray pictureBytes()
{
    QByteArray bytes("BM");
    for (int i = 0; i < 20000; ++i)
        bytes.append(char((i / 7) % 251));
    return bytes;
}

TEST(CompressProgram, ReplacesTheLastExtensionCharacterAndKeepsIt)
{
    QTemporaryDir dir;
    const QByteArray picture = pictureBytes();
    const QString source = dir.filePath(QStringLiteral("Beach Day.BMP"));
    writeFile(source, picture);

    // With -r, "Beach Day.BMP" gives "Beach Day.BM_", and the header keeps the replaced 'P'.
    const Outcome outcome = runCompress({QStringLiteral("-r"), source});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    // Only the source and its output are left: no temporary file remains beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("Beach Day.BMP"), QStringLiteral("Beach Day.BM_")}));
    EXPECT_EQ(readFile(source), picture);
    const QByteArray compressed = readFile(dir.filePath(QStringLiteral("Beach Day.BM_")));
    EXPECT_EQ(szdd::readHeader(compressed)->replacedCharacter, 'P');
    EXPECT_LT(compressed.size(), picture.size());
    EXPECT_EQ(szdd::expand(compressed).bytes, picture);
}

TEST(CompressProgram, ReplacesAnEarlierOutputWhole)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.gif"));
    writeFile(source, "GIF89a small");
    // The earlier output is far larger than the new one, so a tail of 'x' would show if it were
    // not replaced whole.
    writeFile(dir.filePath(QStringLiteral("a.gi_")), QByteArray(100000, 'x'));
    EXPECT_EQ(runCompress({QStringLiteral("-r"), source}).exitCode, 0);
    EXPECT_EQ(szdd::expand(readFile(dir.filePath(QStringLiteral("a.gi_")))).bytes, "GIF89a small");
}

// what names the case in the trace; reason is the text the error message must end with.
struct RefusalCase {
    const char *what;
    const char *fileName;
    bool makeFile;
    const char *folder; // made beside it when not null
    const char *reason;
};

TEST(CompressProgram, RefusesWhatItCannotNameOrRead)
{
    const RefusalCase cases[] = {
        {"missing file", "missing.bmp", false, nullptr, "no such file"},
        {"no extension", "picture", true, nullptr, "the name has no extension whose last character could be replaced"},
        {"already compressed name", "picture.bm_", true, nullptr, "the name already ends in \"_\""},
        {"extension ending in a sign", "picture.bm-", true, nullptr,
         "the last character of the extension is not a letter or digit"},
        {"a folder", "folder.bmp", false, "folder.bmp", "not a regular file"},
        {"output name taken by a folder", "picture.bmp", true, "picture.bm_", "Path/File access error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        if (c.makeFile)
            writeFile(path, "content");
        if (c.folder)
            QDir(dir.path()).mkdir(QString::fromLatin1(c.folder));
        // A refusal must neither create nor remove any entry in the folder.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Outcome outcome = runCompress({QStringLiteral("-r"), path});
        EXPECT_EQ(outcome.exitCode, 1);
        // The error message names the file by its full path, so it holds the folder's path.
        EXPECT_TRUE(outcome.errors.contains(QFile::encodeName(dir.path()))) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.trimmed().endsWith(QByteArray(": ") + c.reason)) << outcome.errors.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

TEST(CompressProgram, OneFailureDoesNotStopTheOthers)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("good.jpg")), "JFIF");
    // The first file is missing; the second is still compressed, but the exit code reports the
    // failure.
    const Outcome outcome = runCompress(
        {QStringLiteral("-r"), dir.filePath(QStringLiteral("gone.jpg")), dir.filePath(QStringLiteral("good.jpg"))});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("good.jp_"))));
}

TEST(CompressProgram, CommandLine)
{
    // Usage errors exit with 2 and --help or --version with 0.
    const std::pair<QStringList, int> cases[] = {
        {{}, 2},
        {{QStringLiteral("-r")}, 2},
        {{QStringLiteral("picture.bmp")}, 2},
        {{QStringLiteral("-x"), QStringLiteral("picture.bmp")}, 2},
        {{QStringLiteral("--help")}, 0},
        {{QStringLiteral("--version")}, 0},
    };
    for (const auto &[arguments, exitCode] : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome outcome = runCompress(arguments);
        EXPECT_EQ(outcome.exitCode, exitCode);
        // A successful run must print to standard output, a failing one to standard error.
        EXPECT_FALSE((exitCode == 0 ? outcome.output : outcome.errors).isEmpty());
    }
    EXPECT_TRUE(runCompress({QStringLiteral("--help")}).output.startsWith("Usage: compress -r FILE"));
}

TEST(CompressProgram, MsexpandReadsItsOutput)
{
    // The round trip through msexpand runs only where that program is installed.
    const QString msexpand = QStandardPaths::findExecutable(QStringLiteral("msexpand"));
    if (msexpand.isEmpty())
        GTEST_SKIP() << "msexpand is not installed";
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("photo.bmp"));
    writeFile(source, pictureBytes());
    ASSERT_EQ(runCompress({QStringLiteral("-r"), source}).exitCode, 0);
    QProcess process;
    // msexpand is given the compressed file on standard input and no arguments, and must write the
    // original bytes to standard output.
    process.setStandardInputFile(dir.filePath(QStringLiteral("photo.bm_")));
    process.start(msexpand, {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), pictureBytes());
}

} // namespace
} // namespace tervolo
