#pragma once

#include <QString>

namespace tervolo {

// What the print system said to a request: its status (an IPP status code)
// and its reason in its own words.
struct PrintSystemAnswer {
    int status = 0;
    QString reason;

    // Client and server errors start at "bad request" (0x0400); the codes
    // below it are successes, some with a note, and redirections.
    bool refused() const { return status >= 0x0400; }
};

// The print system's answer to the last request made on this thread. Qt's
// print engine sends a job on the thread that ends the document and drops
// the answer; libcups keeps it per thread until the next request replaces
// it, so read it straight after the document has ended and before anything
// else (a printer list, a printer's state) asks the print system.
PrintSystemAnswer lastPrintSystemAnswer();

} // namespace tervolo
