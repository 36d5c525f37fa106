/*
 * Reads and writes the window's registry values under one key in the local machine hive. Reading
 * goes through OpenKeyGetString and never creates the key; createSettingsKey and
 * storeWindowSettings create it with RegCreateKeyEx. expectedClientSize reuses the parsing in
 * window_settings, so the size it predicts follows the same rules as the real load.
 */
#include "viewer/window_settings_store.h"

#include "core/shell_routines.h"
#include "libs/settings/registry.h"

namespace tervolo {
namespace {

const QString SettingsKey = QStringLiteral("Software\\KORVIK\\Tervolo");

// Read without making the key: on a first start its making is a write to
// disk, which waits until the window is on the screen (createSettingsKey).
QString read(const char *name)
{
    return OpenKeyGetString(registry::HKEY_LOCAL_MACHINE, SettingsKey, QLatin1String(name));
}

} // namespace

StoredWindowTexts readStoredWindowTexts(const std::function<void(int step)> &step)
{
    StoredWindowTexts texts;
    texts.width = read("Window Width");
    // The progress numbers continue the caller's count; the reads are in a fixed order that
    // differs from the struct's field order.
    step(8);
    texts.slideInterval = read("Slide interval");
    step(9);
    texts.backColor = read("Back color");
    step(10);
    texts.height = read("Window Height");
    step(11);
    texts.top = read("Window Top");
    step(12);
    texts.inDir = read("InDir");
    step(13);
    texts.left = read("Window Left");
    return texts;
}

void createSettingsKey()
{
    using namespace registry;
    HKEY key = 0;
    // The key is closed at once, since it only needs to exist.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS)
        RegCloseKey(key);
}

QSize expectedClientSize()
{
    StoredWindowTexts texts;
    // Only width and height are read; the other texts stay empty and so parse to nullopt.
    texts.width = OpenKeyGetString(registry::HKEY_LOCAL_MACHINE, SettingsKey, QStringLiteral("Window Width"));
    texts.height = OpenKeyGetString(registry::HKEY_LOCAL_MACHINE, SettingsKey, QStringLiteral("Window Height"));
    return storedClientSize(parseWindowSettings(texts));
}

void storeWindowSettings(const std::vector<std::pair<QString, QString>> &values)
{
    using namespace registry;
    HKEY key = 0;
    // If the key can neither be opened nor created, nothing is written.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, SettingsKey, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    for (const auto &[name, text] : values)
        RegSetValueEx(key, name, REG_SZ, stringValue(text));
    RegCloseKey(key);
}

} // namespace tervolo
