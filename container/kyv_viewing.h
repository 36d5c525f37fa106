#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tervolo {

// Decodes a container for viewing, into memory: the picture's bytes, or
// nullopt when the file is no container (it is then loaded as it is). Throws
// RuntimeError, e.g. 9990 "Require password" when no password was given.
using KyvViewDecoder = std::function<std::optional<QByteArray>(const QString &path)>;

void setKyvViewDecoder(KyvViewDecoder decoder);
bool kyvViewDecoderInstalled();
// Without a decoder every container is an invalid picture.
std::optional<QByteArray> decodeKyvForViewing(const QString &path);

} // namespace tervolo
