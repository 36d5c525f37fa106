// Copy to on a 1 GiB file, beside cp of the same file followed by the same
// sync of the copy: the safe copy adds only its unnamed temporary file, the
// rename and the folder's sync, so it should keep close to cp's rate. Its
// memory must not grow with the file: peak_growth_MiB (the growth of the
// process's peak resident memory over all the copies) stays a few MiB. With
// less than 4 GiB free the file is sparse (label "sparse"), which measures
// the roads but hardly the disk. The first gigabytes copied after the file
// is made pay for the page cache's reclaim, so compare the medians of
// --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true.
#include "libs/settings/safe_file.h"
#include "tests/support/process_memory.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <random>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tervolo;

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 FileSize = 1024 * MiB;

struct Files {
    QTemporaryDir dir;
    QString picture = dir.filePath(QStringLiteral("large.tif"));
    QString copy = dir.filePath(QStringLiteral("copy.tif"));
    bool dense = false;

    Files()
    {
        struct statvfs space {};
        dense = ::statvfs(QFile::encodeName(dir.path()).constData(), &space) == 0
            && qint64(space.f_bavail) * qint64(space.f_frsize) > 4 * FileSize;
        const int fd = ::open(QFile::encodeName(picture).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::ftruncate(fd, FileSize) != 0)
            return;
        std::vector<char> block(static_cast<size_t>(MiB));
        std::mt19937 random(7);
        for (qint64 at = 0; at < FileSize; at += dense ? MiB : 64 * MiB) {
            for (char &byte : block)
                byte = char(random());
            if (::pwrite(fd, block.data(), block.size(), at) != ssize_t(block.size()))
                break;
        }
        ::fsync(fd);
        ::close(fd);
    }
    ~Files() { QFile::remove(copy); }
};

Files &files()
{
    static Files made;
    return made;
}

bool safeCopy() { return copyFileSafely(files().picture, files().copy).ok; }

bool cpAndSync()
{
    if (QProcess::execute(QStringLiteral("cp"), {files().picture, files().copy}) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(files().copy).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// One copy first, untimed: the file just made, and the copy's name, are then
// in the same state for both roads.
void BM_SafeCopyLargeFile(benchmark::State &state)
{
    files();
    const qint64 peakBefore = test::peakResidentBytes();
    safeCopy();
    for (auto _ : state) {
        if (!safeCopy())
            state.SkipWithError("the copy failed");
    }
    state.counters["peak_growth_MiB"] = double(test::peakResidentBytes() - peakBefore) / double(MiB);
    state.SetLabel(files().dense ? "dense" : "sparse");
    state.SetBytesProcessed(state.iterations() * FileSize);
}
BENCHMARK(BM_SafeCopyLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CpLargeFileAndSync(benchmark::State &state)
{
    files();
    cpAndSync();
    for (auto _ : state) {
        if (!cpAndSync())
            state.SkipWithError("cp failed");
    }
    state.SetLabel(files().dense ? "dense" : "sparse");
    state.SetBytesProcessed(state.iterations() * FileSize);
}
BENCHMARK(BM_CpLargeFileAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
