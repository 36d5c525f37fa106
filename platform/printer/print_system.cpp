#include "platform/printer/print_system.h"

#include <cups/cups.h>

namespace tervolo {

PrintSystemAnswer lastPrintSystemAnswer()
{
    // Both read the same per-thread record, and neither asks the server.
    const ipp_status_t status = cupsLastError();
    const char *reason = cupsLastErrorString();
    if (!reason || !*reason)
        reason = ippErrorString(status); // the status's own name, for an answer without words
    return {int(status), QString::fromUtf8(reason)};
}

} // namespace tervolo
