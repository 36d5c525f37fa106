#pragma once

#include "libs/codecs/szdd.h"

#include <QString>

#include <optional>

// Expanding LZ-compressed pictures into a folder, one file at a time, with
// the questions that the decompression window asks on the way.
namespace tervolo {

// The text of an LZ result code for a "Failed" row.
QString LzErrorText(int code);

// Asks whether the program may assume the extension of a file whose
// compressed name lost it, and looks the key ("BM") up. "" when the user says
// No or the key is unknown (then the user is told).
QString AssumeExtension(const QString &key, const QString &sourcePath);

// The full path that a compressed file expands to in the destination folder:
// the name its own header restores, or one whose extension the user let the
// program assume. "" when there is none.
QString BuildOutputName(const QString &sourcePath, const QString &destinationFolder, const QString &sourceFileName);

struct Expansion {
    szdd::LzError error = szdd::LzError::Ok;
    QString cause; // why it failed: the LZ text, or the system's run-time error for the destination
};

// Expands source into target. The source is read whole before the target is
// touched, and the target is written under a temporary name and renamed, so
// a failure leaves an earlier target as it was. Ok also for an empty file.
Expansion expandFile(const QString &source, const QString &target);

struct DecompressionRow {
    QString file;   // the output path
    QString result; // "Success" or "Failed"
    QString cause;  // why it failed
};

// One selected file of a run: its output name found (asking when it must),
// an existing file replaced only after the user's Yes, a source never
// expanded onto itself. nullopt when the file is skipped: no name (the user
// is told) or the replacement declined.
std::optional<DecompressionRow> decompressFile(const QString &sourceFolder, const QString &fileName,
                                               const QString &destinationFolder);

} // namespace tervolo
