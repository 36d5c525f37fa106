#include "filetools/file_association_opener.h"

namespace tervolo {

// STUB: the file-association dialog is built on its own branch and joins
// here; until then the button opens nothing rather than a stand-in.
void openFileAssociations(QWidget &) {}

} // namespace tervolo
