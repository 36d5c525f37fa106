/*
 * Keeps one process-wide decoder, installed by setKyvViewDecoder and replaced by each later call;
 * until one is installed, decodeKyvForViewing refuses every container as an invalid picture.
 */
#include "container/kyv_viewing.h"

#include "libs/runtime/runtime_error.h"

namespace tervolo {
namespace {

KyvViewDecoder &installedDecoder()
{
    static KyvViewDecoder decoder;
    return decoder;
}

} // namespace

void setKyvViewDecoder(KyvViewDecoder decoder) { installedDecoder() = std::move(decoder); }

bool kyvViewDecoderInstalled() { return bool(installedDecoder()); }

std::optional<QByteArray> decodeKyvForViewing(const QString &path)
{
    if (!installedDecoder())
        throw RuntimeError(ErrInvalidPicture);
    return installedDecoder()(path);
}

} // namespace tervolo
