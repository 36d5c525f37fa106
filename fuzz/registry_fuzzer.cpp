// Feeds arbitrary bytes to the registry file reader. What reads as a hive must
// be written back in a form that reads again to the same hive (else a later
// start would keep the settings aside as corrupt), and never grow out of
// proportion to what was read.
#include "libs/settings/registry.h"
#include "libs/settings/registry_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void visit(const tervolo::registry::Key &key)
{
    for (const auto &value : key.values)
        tervolo::registry::valueText(value.data);
    for (const auto &[folded, subkey] : key.subkeys)
        visit(*subkey);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tervolo::registry;
    const QString root = QStringLiteral("HKEY_LOCAL_MACHINE");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto hive = parseHive(bytes, root);
    if (!hive)
        return 0;
    visit(hive->root());
    const QByteArray written = serializeHive(*hive, root);
    if (written.size() > 8 * bytes.size() + 64)
        std::abort();
    const auto again = parseHive(written, root);
    if (!again || serializeHive(*again, root) != written)
        std::abort();
    return 0;
}
