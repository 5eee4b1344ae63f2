// SPDX-License-Identifier: MIT
#pragma once

// A Qt generic plugin that the desktop-session tests load into the program
// (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=ombrafotsession) to drive it from
// inside and to read its windows' state under a real compositor or window
// manager. It is built for the tests only and never packaged.

#include <QGenericPlugin>

class SessionPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sessionplugin.json")

public:
    QObject *create(const QString &name, const QString &spec) override;
};
