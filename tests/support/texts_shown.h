#pragma once

#include <QStringList>

class QWidget;

namespace tervolo::test {

// The texts of a shown window that its controls cut short, each as
// "<class> '<text>'": a label's text (wrapped where the label wraps), the
// caption of a check box, option button or button, a frame's caption, and
// a drive box's entry or a path box's path that is shortened without its
// whole text as the tooltip, and a folder list's entry wider than the list
// without its whole name as the tooltip. Controls out of sight (hidden, or outside their parent) are not
// looked at. Empty when every text shows whole.
QStringList textsCutShort(const QWidget &window);

} // namespace tervolo::test
