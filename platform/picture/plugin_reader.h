#pragma once

#include <QByteArray>
#include <QImage>

namespace tervolo {

// Reads image `index` of `bytes` through Qt's image plugin for `format`, so
// that no pixel comes from memory that the plugin never wrote. The plugins
// make their pictures without clearing them and leave pixels as they found
// them: the rows after the end of a cut file, the pixels that a run-length
// bitmap jumps over. Where a plugin writes into a picture that it is given
// (the bitmap plugin), it is given one that is black already; a picture of
// colour indexes that has no index to spare for that black is read twice,
// over two different indexes, and the pixels that followed them come out
// black. A plugin that makes a picture of its own (GIF, ICO, CUR) clears it
// or refuses a file cut short. A null image when the plugin cannot read it.
//
// `WholeRowsOnly` is for a caller that knows the plugin can leave only whole
// rows unwritten and blackens those itself (an uncompressed bitmap, whose
// rows it counts): it spares the second read.
enum class Unwritten { AnyPixel, WholeRowsOnly };
QImage readThroughPlugin(const QByteArray &bytes, const QByteArray &format, int index = 0,
                         Unwritten unwritten = Unwritten::AnyPixel);

} // namespace tervolo
