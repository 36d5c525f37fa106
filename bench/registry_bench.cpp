#include "libs/settings/profile_file.h"
#include "libs/settings/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tervolo::registry;

namespace {

// Each benchmark keeps its settings in a folder of its own, never the user's.
struct PrivateSettings {
    PrivateSettings() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path())); }
    QTemporaryDir dir;
};

HKEY settingsWithValues(int count)
{
    HKEY key = 0;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\KORVIK\\Tervolo", KEY_ALL_ACCESS, &key);
    for (int i = 0; i < count; ++i)
        RegSetValueEx(key, QStringLiteral("Value %1").arg(i), REG_SZ, stringValue("10815"));
    return key;
}

} // namespace

// Every window reads its settings through the registry; the parsed file is
// kept while it is unchanged on disk, so a read costs one fstat and a lookup.
static void BM_RegistryQueryValue(benchmark::State &state)
{
    const PrivateSettings settings;
    const HKEY key = settingsWithValues(int(state.range(0)));
    QByteArray data;
    for (auto _ : state) {
        quint32 size = 256;
        benchmark::DoNotOptimize(RegQueryValueEx(key, "Value 7", nullptr, &data, &size));
    }
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryQueryValue)->Arg(10)->Arg(200);

// Closing the main window writes seven values, each a locked, synced rewrite.
static void BM_RegistrySetValue(benchmark::State &state)
{
    const PrivateSettings settings;
    const HKEY key = settingsWithValues(int(state.range(0)));
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RegSetValueEx(key, "Window Width", REG_SZ, stringValue(QString::number(++n))));
    RegCloseKey(key);
}
BENCHMARK(BM_RegistrySetValue)->Arg(10)->Arg(200);

static void BM_ProfileRead(benchmark::State &state)
{
    const PrivateSettings settings;
    for (const char *key : {"StartupForm", "AnimationMode", "FullScreenMode", "AnimatedGifMode"})
        tervolo::profile::WriteProfileString("Tervolo", key, " 1");
    for (auto _ : state)
        benchmark::DoNotOptimize(tervolo::profile::GetProfileString("Tervolo", "AnimatedGifMode", "0", 16));
}
BENCHMARK(BM_ProfileRead);
