/*
 * Each request sets a flag that no method here clears again.
 */
#include "support/tools/tools_device.h"

#include <QGuiApplication>

void ToolsDevice::lockScreenLandscape()
{
    m_landscapeLocked = true;
}

void ToolsDevice::setStatusBarDark()
{
    m_statusBarDark = true;
}
