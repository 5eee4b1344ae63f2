#include "probeplugin.h"

#include "resultprobe.h"

QObject *ProbePlugin::create(const QString &name, const QString &spec)
{
    Q_UNUSED(spec);
    if (name.compare(QStringLiteral("ombrafotprobe"), Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return new ResultProbe(qEnvironmentVariable("OMBRAFOT_PROBE_OUTPUT"));
}
