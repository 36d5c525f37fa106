/*
 * Reads fontconfig's configuration on a thread started at construction, joined by wait() or
 * destruction.
 */
#include "platform/fonts/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace tervolo {

FontConfiguration::FontConfiguration() : m_thread([] { FcInit(); }) {}

FontConfiguration::~FontConfiguration() { wait(); }

void FontConfiguration::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace tervolo
