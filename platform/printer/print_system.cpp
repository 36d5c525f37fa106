#include "platform/printer/print_system.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace tervolo {
namespace {

template <typename Function>
Function find(void *library, const char *name)
{
    return reinterpret_cast<Function>(::dlsym(library, name));
}

PrintSystemAnswer answerOf(void *library)
{
    const auto lastError = find<decltype(&cupsLastError)>(library, "cupsLastError");
    const auto lastErrorString = find<decltype(&cupsLastErrorString)>(library, "cupsLastErrorString");
    const auto errorString = find<decltype(&ippErrorString)>(library, "ippErrorString");
    if (!lastError || !lastErrorString || !errorString)
        return {};
    // Both read the same per-thread record, and neither asks the server.
    const ipp_status_t status = lastError();
    const char *reason = lastErrorString();
    if (!reason || !*reason)
        reason = errorString(status); // the status's own name, for an answer without words
    return {int(status), QString::fromUtf8(reason)};
}

} // namespace

PrintSystemAnswer lastPrintSystemAnswer()
{
    // libcups and the twenty libraries it pulls in (TLS, Kerberos, Avahi)
    // would cost every start several milliseconds, while most starts never
    // print: it is not linked but looked for here. A job sent to a print
    // server went through Qt's print plugin, which has loaded it, and the
    // answer lives in that very copy; when nothing has loaded it, no job went
    // to a print server and nothing was refused.
    void *library = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return {};
    PrintSystemAnswer answer = answerOf(library);
    ::dlclose(library);
    return answer;
}

} // namespace tervolo
