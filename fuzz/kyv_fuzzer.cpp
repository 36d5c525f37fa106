// Feeds arbitrary bytes to the container reader, and checks what must hold
// for every file it accepts: the picture is the rest of the file, a new
// password keeps it, and a container made of the bytes gives them back.
#include "libs/codecs/kyv_codec.h"

#include "fuzz/fuzz_checks.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tervolo::kyv;
    using tervolo::fuzz::require;
    const QByteArrayView file = tervolo::fuzz::bytesOf(data, size);
    const Header header = readHeader(file);
    if (header.isContainer()) {
        const QByteArray picture = decodePicture(file, header);
        require(picture.size() == file.size() - header.length);
        const QByteArrayView password = file.first(std::min<qsizetype>(file.size(), 20));
        const Rekeyed rekeyed = changePassword(file, password);
        if (rekeyed.fault == RekeyFault::Ok) {
            const Header again = readHeader(rekeyed.container);
            require(again.isContainer() && again.password == password);
            require(decodePicture(rekeyed.container, again) == picture);
        }
    }
    const Created created = create(file, "bmp", file.first(std::min<qsizetype>(file.size(), 8)));
    if (created.fault == CreateFault::Ok) {
        const Header made = readHeader(created.container);
        require(made.isContainer() && decodePicture(created.container, made) == file);
    }
    return 0;
}
