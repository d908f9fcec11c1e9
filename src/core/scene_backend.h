#pragma once

#include <QString>

// How Qt Quick draws the window. With a GPU driver (a DRM render node, /dev/dri/renderD*) it
// draws with OpenGL as Qt picks. Without one, OpenGL would itself run on the processor (Mesa's
// llvmpipe), which costs this screen about 400 ms more at start and twice the memory; then the
// scene graph's software renderer draws (the one the view tests' pictures and the order view
// benchmark use). Qt's own switches (QT_QUICK_BACKEND, QSG_RHI_BACKEND) win whenever one is set.
class SceneBackend {
public:
    enum class Choice { QtDefault, Software };

    struct Inputs {
        // Qt's switches as the environment gives them ("" when unset).
        QString quickBackend;
        QString rhiBackend;
        bool hasRenderNode = false;
    };

    static Choice choose(const Inputs &inputs);
    // Whether `driDirectory` holds a render node.
    static bool hasRenderNode(const QString &driDirectory = QStringLiteral("/dev/dri"));
    // Chooses for this process and sets the choice; call before the first Qt Quick window.
    // Logs what draws and why.
    static Choice apply();
};
