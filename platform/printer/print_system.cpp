#include "platform/printer/print_system.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace tervolo {
namespace {

// libcups and the twenty libraries it pulls in (TLS, Kerberos, Avahi) cost
// every start several milliseconds while most starts never print. It is
// found when first asked for: by then Qt's print plugin has loaded it for
// the job, and the answer lives in that very copy.
struct PrintLibrary {
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&ippErrorString) errorString = nullptr;

    bool usable() const { return lastError && lastErrorString && errorString; }
};

template <typename Function>
void find(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

const PrintLibrary &printLibrary()
{
    static const PrintLibrary found = [] {
        PrintLibrary calls;
        constexpr const char *Name = "libcups.so.2";
        void *library = ::dlopen(Name, RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            library = ::dlopen(Name, RTLD_LAZY);
        if (!library)
            return calls;
        find(library, "cupsLastError", calls.lastError);
        find(library, "cupsLastErrorString", calls.lastErrorString);
        find(library, "ippErrorString", calls.errorString);
        return calls;
    }();
    return found;
}

} // namespace

PrintSystemAnswer lastPrintSystemAnswer()
{
    const PrintLibrary &cups = printLibrary();
    // Without the library no request went to a print server: nothing was refused.
    if (!cups.usable())
        return {};
    // Both read the same per-thread record, and neither asks the server.
    const ipp_status_t status = cups.lastError();
    const char *reason = cups.lastErrorString();
    if (!reason || !*reason)
        reason = cups.errorString(status); // the status's own name, for an answer without words
    return {int(status), QString::fromUtf8(reason)};
}

} // namespace tervolo
