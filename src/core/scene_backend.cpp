/*
 * Decides how Qt Quick draws before any window exists. apply gathers the two environment switches
 * and the render node check, lets choose decide without side effects, and changes the graphics API
 * only for Software.
 */
#include "core/scene_backend.h"

#include "support/logger/logger_extension.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

SceneBackend::Choice SceneBackend::choose(const Inputs &inputs)
{
    // Any one of the three is enough to leave Qt alone, so a switch counts even on a machine
    // without a GPU.
    if (!inputs.quickBackend.isEmpty() || !inputs.rhiBackend.isEmpty() || inputs.hasRenderNode) {
        return Choice::QtDefault;
    }
    return Choice::Software;
}

bool SceneBackend::hasRenderNode(const QString &driDirectory)
{
    // Device nodes are not regular files, so QDir::System is needed to list them. A missing
    // directory lists nothing and gives false.
    return !QDir(driDirectory).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

SceneBackend::Choice SceneBackend::apply()
{
    const Inputs inputs{qEnvironmentVariable("QT_QUICK_BACKEND"), qEnvironmentVariable("QSG_RHI_BACKEND"),
                        hasRenderNode()};
    const Choice choice = choose(inputs);
    if (choice == Choice::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        logI(QStringLiteral("Scene drawn by the software renderer: no GPU render node in /dev/dri"));
    } else if (!inputs.quickBackend.isEmpty() || !inputs.rhiBackend.isEmpty()) {
        logI(QStringLiteral("Scene drawn as Qt's switches ask: QT_QUICK_BACKEND[%1] QSG_RHI_BACKEND[%2]")
                 .arg(inputs.quickBackend, inputs.rhiBackend));
    } else {
        logI(QStringLiteral("Scene drawn with the GPU"));
    }
    return choice;
}
