// A scale factor below 1, taken from Qt.
#include "smallscalefactor.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

SmallScaleFactor::SmallScaleFactor()
{
    constexpr char Variable[] = "QT_SCALE_FACTOR";
    if (!qEnvironmentVariableIsSet(Variable))
        return;
    // Read as Qt reads it: a number in the C locale; anything else Qt ignores, and so does this.
    bool ok = false;
    const double factor = qEnvironmentVariable(Variable).toDouble(&ok);
    if (!ok || !(factor > 0 && factor < 1))
        return;
    m_factor = factor;
    qunsetenv(Variable);
}
