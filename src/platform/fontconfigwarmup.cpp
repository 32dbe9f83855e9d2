// Fontconfig's configuration and font list, loaded ahead of the first font.
#include "fontconfigwarmup.h"

#include <fontconfig/fontconfig.h>

FontconfigWarmUp::FontconfigWarmUp(QStringList (*listFamilies)())
    : m_thread([this, listFamilies] {
          FcInit();
          m_families = listFamilies();
      })
{}

QStringList FontconfigWarmUp::wait()
{
    // A second call finds the thread already joined and returns the same list.
    if (m_thread.joinable())
        m_thread.join();
    return m_families;
}
