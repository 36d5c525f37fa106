#pragma once

#include "libs/settings/registry_hive.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The registry file of one root: UTF-8 text after the model of a .reg export.
//
//   Tervolo Registry Version 1
//
//   [HKEY_LOCAL_MACHINE\Software\KORVIK\Tervolo]
//   @="default value"
//   "Window Width"="10815"
//   "Count"=dword:0000000a
//   "Blob"=hex:01,02,ff
//   "Path"=hex(2):25,31,00
//
// A REG_SZ is written as quoted text only when that gives back its exact
// bytes: UTF-8 text without control characters, followed by exactly one NUL.
// Every other REG_SZ (Windows-1252 bytes of older files among them), and
// every type without a form of its own, is written as hex(N) with its raw
// bytes. In quoted names and text "\" and the quote are escaped with "\";
// control characters in value names as \uXXXX.
//
// A key has a section of its own when it has values or no subkeys; the keys
// on the way to it are implied. Key names have at most 255 characters and a
// path at most 512 keys, as in the Windows registry; a file beyond either
// limit is corrupt.
namespace tervolo::registry {

QByteArray serializeHive(const Hive &hive, const QString &rootName);

// std::nullopt when the text is not a registry file of that root (corrupt).
// An empty file is an empty hive.
std::optional<Hive> parseHive(const QByteArray &bytes, const QString &rootName);

} // namespace tervolo::registry
