#pragma once

#include <QByteArray>

// The text the outside launcher passes as the first argument. A site sets its
// own in the settings store (organisation "KR-NOLLA", application "KR-ZOV",
// key Updater/LaunchToken) without a rebuild; the built-in one applies while
// none is set there.
QByteArray defaultLaunchToken();
QByteArray launchToken();
