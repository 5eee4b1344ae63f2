// SPDX-License-Identifier: MIT
#include "sessionplugin.h"

#include "sessionprobe.h"

#include <QRegularExpression>

// Answers its plugin key, in any letter case, with a SessionProbe built from the folder and the
// whitespace-separated steps in the environment; other keys get a null pointer.
QObject *SessionPlugin::create(const QString &name, const QString &spec)
{
    Q_UNUSED(spec);
    if (name.compare(QStringLiteral("ombrafotsession"), Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return new SessionProbe(qEnvironmentVariable("OMBRAFOT_SESSION_DIR"),
                            qEnvironmentVariable("OMBRAFOT_SESSION_STEPS")
                                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
}
