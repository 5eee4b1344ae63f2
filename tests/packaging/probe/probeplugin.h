// SPDX-License-Identifier: MIT
#pragma once

// A Qt generic plugin that the packaging test loads into the installed
// program (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=ombrafotprobe) to read what
// its main window shows. It is built for the tests only and never packaged.

#include <QGenericPlugin>

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probeplugin.json")

public:
    QObject *create(const QString &name, const QString &options) override;
};
