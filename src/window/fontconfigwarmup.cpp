// Fontconfig's configuration and font list, loaded ahead of the first font.
#include "fontconfigwarmup.h"

#include <fontconfig/fontconfig.h>

FontconfigWarmUp::FontconfigWarmUp() : m_thread([] { FcInit(); }) {}

void FontconfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
