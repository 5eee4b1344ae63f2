// SPDX-License-Identifier: MIT
#include "probeplugin.h"

#include "resultprobe.h"

QObject *ProbePlugin::create(const QString &name, const QString &options)
{
    // The text after the key in QT_QPA_GENERIC_PLUGINS; the probe takes its
    // output file from the environment instead.
    Q_UNUSED(options);
    if (name.compare(QStringLiteral("ombrafotprobe"), Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return new ResultProbe(qEnvironmentVariable("OMBRAFOT_PROBE_OUTPUT"));
}
