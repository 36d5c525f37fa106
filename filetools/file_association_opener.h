#pragma once

class QWidget;

namespace tervolo {

// Opens the file-association dialog modally, the rectangle flying from the
// button that asked for it.
void openFileAssociations(QWidget &button);

} // namespace tervolo
