// SPDX-License-Identifier: MIT
#include "platform.h"

#include <QGuiApplication>
#include <QLatin1String>

namespace ombrafot {

// Compares only the platform name's prefix, so "wayland-egl" matches and "xcb" does not.
bool RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace ombrafot
