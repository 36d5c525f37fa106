#include "libs/settings/safe_file.h"

#include "support/child_process.h"
#include "support/process_memory.h"
#include "support/test_environment.h"
#include "support/write_roads.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tervolo {

void PrintTo(WriteStep step, std::ostream *out)
{
    static const char *const names[] = {"Create", "Unnamed", "Write",  "KernelCopy",
                                        "Sync",   "Link",    "Rename", "FolderSync"};
    *out << names[int(step)];
}

namespace {

constexpr qint64 MiB = 1024 * 1024;

struct Block {
    qint64 at;
    QByteArray bytes;
};

// A file of `size` bytes that holds only the given blocks, the rest holes;
// false when it could not be made.
bool writeSparseFile(const QString &path, qint64 size, const std::vector<Block> &blocks)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool made = ::ftruncate(fd, size) == 0;
    for (const Block &block : blocks)
        made =
            made && ::pwrite(fd, block.bytes.constData(), size_t(block.bytes.size()), block.at) == block.bytes.size();
    return ::close(fd) == 0 && made;
}

qint64 diskBytesOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// Where the data that starts at `at` ends (at itself in a hole); the file's
// end on a file system that cannot tell its holes.
qint64 dataEnd(int fd, qint64 at, qint64 size)
{
    const off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO)
        return at;
    if (data < 0)
        return size;
    if (data > at)
        return at;
    const off_t hole = ::lseek(fd, at, SEEK_HOLE);
    return hole < 0 ? size : hole;
}

// Compares two files byte for byte as cmp does, reading every part that
// holds data in either of them (a part that is a hole in both reads as
// zeros in both); "" when they are equal, else where they first differ.
std::string firstDifference(const QString &a, const QString &b)
{
    const int one = ::open(QFile::encodeName(a).constData(), O_RDONLY | O_CLOEXEC);
    const int two = ::open(QFile::encodeName(b).constData(), O_RDONLY | O_CLOEXEC);
    struct stat first {};
    struct stat second {};
    std::string difference;
    if (one < 0 || two < 0 || ::fstat(one, &first) != 0 || ::fstat(two, &second) != 0)
        difference = "cannot be read";
    else if (first.st_size != second.st_size)
        difference = "sizes " + std::to_string(first.st_size) + " and " + std::to_string(second.st_size);
    std::vector<char> left(size_t(4 * MiB));
    std::vector<char> right(left.size());
    const qint64 size = first.st_size;
    for (qint64 at = 0; difference.empty() && at < size;) {
        const qint64 end = std::max(dataEnd(one, at, size), dataEnd(two, at, size));
        if (end == at) {
            const off_t nextOne = ::lseek(one, at, SEEK_DATA);
            const off_t nextTwo = ::lseek(two, at, SEEK_DATA);
            at = std::min(nextOne < 0 ? size : qint64(nextOne), nextTwo < 0 ? size : qint64(nextTwo));
            continue;
        }
        for (; difference.empty() && at < end;) {
            const size_t want = size_t(std::min<qint64>(end - at, qint64(left.size())));
            const ssize_t got = ::pread(one, left.data(), want, at);
            if (got <= 0 || ::pread(two, right.data(), size_t(got), at) != got)
                difference = "a short read at " + std::to_string(at);
            else if (std::memcmp(left.data(), right.data(), size_t(got)) != 0)
                difference = "the block at " + std::to_string(at);
            at += got;
        }
    }
    ::close(one);
    ::close(two);
    return difference;
}

QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 11));
    return bytes;
}

// The roads a block takes into the copy: the kernel's own copy, or, where
// the file system declines it (between two file systems), the buffer.
struct Road {
    const char *what;
    std::optional<WriteStep> refused;
    int errnoValue;
};
const Road copyRoads[] = {
    {"copied by the kernel", std::nullopt, 0},
    {"copied through the buffer", WriteStep::KernelCopy, EXDEV},
};

// A file larger than any memory the copy may take, mostly holes, with data
// at the start, across a page edge in the middle and in its last bytes: the
// copy is the same byte for byte, as sparse as its source, and the process
// never holds more than a few blocks of it.
TEST(SafeCopy, ALargeSparseFileIsCopiedWholeInLittleMemoryAndLittleDisk)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("large.tif"));
    const qint64 size = 1024 * MiB + 4099;
    ASSERT_TRUE(writeSparseFile(source, size,
                                {{0, pattern(3 * MiB + 5, 'a')},
                                 {300 * MiB + 4090, pattern(64 * 1024, 'm')},
                                 {size - 7, QByteArrayLiteral("the end")}}));
    if (diskBytesOf(source) > 16 * MiB)
        GTEST_SKIP() << "this file system keeps no holes";
    for (const Road &road : copyRoads) {
        SCOPED_TRACE(road.what);
        std::optional<InjectedWriteFault> refusal;
        if (road.refused)
            refusal.emplace(*road.refused, road.errnoValue);
        const QString copy = dir.filePath(QStringLiteral("copy.tif"));
        const qint64 peakBefore = test::peakResidentBytes();
        const WriteResult copied = copyFileSafely(source, copy);
        const qint64 peakAfter = test::peakResidentBytes();
        ASSERT_TRUE(copied.ok) << copied.error.toStdString();
        EXPECT_LT(peakAfter - peakBefore, 32 * MiB) << "the copy held the file in memory";
        EXPECT_LT(diskBytesOf(copy), 16 * MiB) << "the holes were written as zeros";
        EXPECT_EQ(firstDifference(source, copy), "");
        QFile::remove(copy);
    }
}

// Files of every shape come over whole by either road, also one that tells
// no size (the kernel's own files), which only reading to the end finds.
TEST(SafeCopy, CopiesEveryShapeOfFileWhole)
{
    QTemporaryDir dir;
    struct Shape {
        const char *what;
        qint64 size;
        std::vector<Block> blocks;
    };
    const Shape shapes[] = {
        {"empty", 0, {}},
        {"all hole", 5 * MiB, {}},
        {"a hole, then data to the end", 3 * MiB + 10, {{3 * MiB, pattern(10, 'e')}}},
        {"data, then a hole to the end", 3 * MiB, {{0, pattern(4097, 'd')}}},
        {"larger than a kernel block", 20 * MiB + 3, {{0, pattern(20 * MiB + 3, 'k')}}},
    };
    for (const Road &road : copyRoads) {
        SCOPED_TRACE(road.what);
        std::optional<InjectedWriteFault> refusal;
        if (road.refused)
            refusal.emplace(*road.refused, road.errnoValue);
        for (const Shape &shape : shapes) {
            SCOPED_TRACE(shape.what);
            const QString source = dir.filePath(QStringLiteral("source.bmp"));
            const QString copy = dir.filePath(QStringLiteral("copy.bmp"));
            ASSERT_TRUE(writeSparseFile(source, shape.size, shape.blocks));
            ASSERT_TRUE(copyFileSafely(source, copy).ok);
            EXPECT_EQ(firstDifference(source, copy), "");
        }
        const QString told = dir.filePath(QStringLiteral("cmdline"));
        ASSERT_TRUE(copyFileSafely(QStringLiteral("/proc/self/cmdline"), told).ok);
        EXPECT_EQ(test::readFile(told), test::readFile(QStringLiteral("/proc/self/cmdline")));
        EXPECT_FALSE(test::readFile(told).isEmpty());
    }
}

// The file is synced before it has its name, the name comes by the rename,
// and the folder is synced after it: once a write has reported success, a
// power cut can take neither the new content nor the new name. An unnamed
// temporary file gets its name only at the end; a named one (a file system
// without unnamed files) has it from the start.
TEST(SafeWrite, SyncsTheFileBeforeItsNameAndTheFolderAfterTheRename)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.jpg"));
    test::writeFile(source, pattern(100000, 's'));
    const QString target = dir.filePath(QStringLiteral("pic.jpg"));
    test::writeFile(target, "old");
    using S = WriteStep;
    const std::vector<S> unnamed{S::Sync, S::Link, S::Rename, S::FolderSync};
    const std::vector<S> named{S::Sync, S::Rename, S::FolderSync};
    test::onEveryWriteRoad([&](const test::WriteRoad &road) {
        std::vector<S> steps;
        const WriteStepWatch watch([&](S step) {
            if (step == S::Sync || step == S::Link || step == S::Rename || step == S::FolderSync)
                steps.push_back(step);
        });
        const WriteResult done = road.copy ? copyFileSafely(source, target) : writeFileAtomically(target, "new");
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(steps, road.named ? named : unnamed);
    });
}

// A write that is killed (kill -9, a crash; a power cut likewise) leaves the
// user's folder as it was: the original whole and no temporary file beside
// it. Each case runs in a child process that stops at a known step of its
// write and is killed there.
struct KilledWrite {
    const char *what;
    WriteStep heldAt;
    int heldAtTime; // the how-manieth time the step comes
    bool copy;      // else a write of the whole content
};
const KilledWrite killedWrites[] = {
    {"a copy between two blocks", WriteStep::KernelCopy, 2, true},
    {"a copy whose blocks are all written, before its sync", WriteStep::Sync, 1, true},
    {"a write of the whole content, before its sync", WriteStep::Sync, 1, false},
};
const QByteArray originalContent = "the original picture";

TEST(SafeWrite, AKilledWriteLeavesOnlyTheOriginalWhole)
{
    for (size_t i = 0; i < std::size(killedWrites); ++i) {
        SCOPED_TRACE(killedWrites[i].what);
        QTemporaryDir sources;
        QTemporaryDir users;
        const QString source = sources.filePath(QStringLiteral("large.jpg"));
        test::writeFile(source, pattern(24 * MiB, 'k'));
        const QString target = users.filePath(QStringLiteral("pic.jpg"));
        test::writeFile(target, originalContent);

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TERVOLO_KILLED_WRITE"), QString::number(i));
        environment.insert(QStringLiteral("TERVOLO_KILLED_WRITE_SOURCE"), source);
        environment.insert(QStringLiteral("TERVOLO_KILLED_WRITE_TARGET"), target);
        const auto child = test::startChild(QStringLiteral("SafeWriteChild.WritesUntilKilled"), environment);
        test::waitUntilReady(*child);
        child->kill();
        child->waitForFinished();

        EXPECT_EQ(test::entriesOf(users.path()), QStringList{QStringLiteral("pic.jpg")});
        EXPECT_EQ(test::readFile(target), originalContent);
    }
}

TEST(SafeWriteChild, WritesUntilKilled)
{
    const QByteArray index = qgetenv("TERVOLO_KILLED_WRITE");
    if (index.isEmpty())
        GTEST_SKIP() << "runs as the child of AKilledWriteLeavesOnlyTheOriginalWhole";
    const KilledWrite &write = killedWrites[index.toUInt()];
    const QString source = qEnvironmentVariable("TERVOLO_KILLED_WRITE_SOURCE");
    const QString target = qEnvironmentVariable("TERVOLO_KILLED_WRITE_TARGET");
    int times = 0;
    const WriteStepWatch holdUntilKilled([&](WriteStep step) {
        if (step == write.heldAt && ++times == write.heldAtTime) {
            test::reportReadyAndWaitForGo();
            std::_Exit(3); // "go" never comes: the parent kills
        }
    });
    if (write.copy)
        copyFileSafely(source, target);
    else
        writeFileAtomically(target, test::readFile(source));
    ADD_FAILURE() << "the write ended without stopping at its step";
}

} // namespace
} // namespace tervolo
