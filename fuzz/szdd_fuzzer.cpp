// Feeds arbitrary bytes to the SZDD reader and the name rules, and checks
// that whatever the writer makes of the bytes expands back to them.
#include "libs/codecs/szdd.h"
#include "libs/codecs/szdd_names.h"

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tervolo::szdd;
    using tervolo::fuzz::require;
    const QByteArrayView file = tervolo::fuzz::bytesOf(data, size);
    const Expanded expanded = expand(file);
    if (expanded.error == LzError::Ok && hasSignature(file))
        require(expanded.bytes.size() == qsizetype(readHeader(file)->expandedLength));
    for (const char *name : {"photo.bm_", "PHOTO.BM_", "x._", "noextension"}) {
        const ExpandedName result = expandedName(QString::fromLatin1(name), file);
        require(!result.name.contains(QLatin1Char('/')));
    }
    const std::optional<QByteArray> compressed = compress(file, 'p');
    require(compressed && expand(*compressed).bytes == file);
    return 0;
}
