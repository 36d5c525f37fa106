#pragma once

#include <functional>

class QPainter;
class QPrinter;

namespace tervolo {

// Sends one page to the printer. `paint` draws it in twips, counted from the
// printable area's top-left corner. A PDF is written to a temporary file
// beside the chosen one and replaces it only once whole. Any failure (the
// printer refusing to start or to finish, `paint` throwing) abandons the job
// before the page goes out and is thrown as a RuntimeError.
void printOnePage(QPrinter &printer, const std::function<void(QPainter &)> &paint);

} // namespace tervolo
