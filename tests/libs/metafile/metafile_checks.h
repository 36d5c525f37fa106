#pragma once

#include <QImage>

namespace tervolo::test {

// The text samples of both formats draw the same: blue on an opaque yellow box
// top-left aligned at (10, 10), and transparent red right- and
// baseline-aligned at (180, 150).
void expectAlignedText(const QImage &image);

} // namespace tervolo::test
