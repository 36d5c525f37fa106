#pragma once

// Sample metafiles, one for each group of records the player knows, written
// with libuemf's record functions. Each is 192 x 192 pixels at its natural
// size (EMF device units and WMF logical units are those pixels unless the
// sample is about mapping), so tests can check pixels whose colour is certain.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

#include <utility>

namespace tervolo::test {

QByteArray emfShapes();
QByteArray emfMapping();
QByteArray emfWorldTransform();
QByteArray emfSaveRestore();
QByteArray emfPaths();
QByteArray emfClipping();
QByteArray emfText();
QByteArray emfBitmaps();
QByteArray emfObjects();
// One letter in red, of a font `height` logical units high (negative: its em
// height), its baseline starting at `at`: text as large as a fuzzer makes it.
// As a path, its outline is filled with a red brush.
QByteArray emfLetter(const char *utf8, int height, QPoint at, bool asPath = false);

QByteArray wmfShapes();
QByteArray wmfMapping();
QByteArray wmfText();
QByteArray wmfBitmaps();
QByteArray wmfObjectsAndClipping();

// Every sample with a file name, for seeding the fuzzer.
QList<std::pair<QString, QByteArray>> allSamples();

} // namespace tervolo::test
