// Creating and decoding a container of a 20 MB picture on disk, beside a safe
// copy of the same file: all three read the whole file and write it whole
// under a temporary name, so the container's cost over the copy is only its
// header and rotation, which should keep at least 0.8 of the copy's rate.
#include "container/kyv_file_operations.h"
#include "core/shared_state.h"
#include "libs/settings/safe_file.h"
#include "platform/prompts/prompt_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tervolo;

constexpr qsizetype PictureSize = 20 * 1024 * 1024;

// Every message acknowledged, every overwrite allowed.
class YesPrompts : public PromptService {
public:
    // The low three bits of style select the button set; yes/no questions are answered yes, which
    // allows every overwrite, and any other message gets OK.
    int messageBox(QWidget *, const QString &, int style, const QString &) override
    {
        return (style & 7) == vbYesNo ? vbYes : vbOK;
    }
    std::optional<QString> inputBox(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    // Every dialog is cancelled with an empty answer.
    FileDialogAnswer openFile(QWidget *, const FileDialogRequest &) override { return {}; }
    FileDialogAnswer saveFile(QWidget *, const FileDialogRequest &) override { return {}; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColor(QWidget *, const QColor &, const QString &) override { return std::nullopt; }
    bool choosePrinter(QWidget *, QPrinter &) override { return false; }
};

class NoQuestions : public PasswordQuestions {
public:
    // Password questions get no answer; askNewPassword yields nothing.
    void askPassword(const QString &, const QString &) override {}
    std::optional<QString> askNewPassword(const QString &) override { return std::nullopt; }
};

struct Files {
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir must stay first: every path below is taken
    // from it.
    QString picture = dir.filePath(QStringLiteral("photo.jpg"));
    QString copy = dir.filePath(QStringLiteral("copy/photo.jpg"));
    QString container = dir.filePath(QStringLiteral("photo.kyv"));
    QString decoded = dir.filePath(QStringLiteral("out"));

    Files()
    {
        QByteArray bytes(PictureSize, Qt::Uninitialized);
        std::mt19937 random(5);
        for (char &byte : bytes)
            byte = char(random());
        QFile file(picture);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        // Subfolders for the copy and decode targets are made once so each benchmark writes into
        // an existing folder.
        QDir(dir.path()).mkpath(QStringLiteral("copy"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
    }
};

struct Session {
    YesPrompts prompts;
    // Taken right after prompts exists, and put back by the destructor; operations is declared
    // after shared and questions, which it is given.
    PromptService *previous = setPromptService(&prompts);
    SharedState shared;
    NoQuestions questions;
    KyvFileOperations operations{shared, questions};
    ~Session() { setPromptService(previous); }
};

Files &files()
{
    // Made on first use and shared by all three benchmarks; the folder lives until program exit.
    static Files made;
    return made;
}

void BM_CopyPictureFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(copyFileSafely(files().picture, files().copy).ok);
    // Bytes per iteration are the picture's 20 MB, so the three reports give comparable rates.
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
// Wall time, since file I/O waits do not count as CPU time.
BENCHMARK(BM_CopyPictureFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateKyvFile(benchmark::State &state)
{
    Session session;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            session.operations.CreateKyvFile(files().picture, files().dir.path(), QStringLiteral("secret"), false));
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
BENCHMARK(BM_CreateKyvFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeKyvFile(benchmark::State &state)
{
    Session session;
    // The container is made once before the timed loop, so each iteration only decodes into the
    // out folder.
    session.operations.CreateKyvFile(files().picture, files().dir.path(), QString(), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(session.operations.DecodeKyvFile(files().container, false, files().decoded));
    state.SetBytesProcessed(state.iterations() * PictureSize);
}
BENCHMARK(BM_DecodeKyvFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
