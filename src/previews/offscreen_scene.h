#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;
class ServiceDisplayScale;
class SteppedAnimationDriver;

// The application's root view (Main.qml) in a window that nobody looks at, drawn on demand and
// grabbed as a picture, with the display scale following the window's size. Its animations run
// on a stepped clock, so a picture shows the same moment on every run.
//
// Build it with the view services registered and the display scale that follows its size, after `prepareEnvironment` chose the software
// scene graph and the render loop on the GUI thread (before the application object exists),
// and destroy it before those services.
class OffscreenScene {
public:
    OffscreenScene(QSize size, std::shared_ptr<ServiceDisplayScale> displayScale);
    virtual ~OffscreenScene();

    OffscreenScene(const OffscreenScene &) = delete;
    OffscreenScene &operator=(const OffscreenScene &) = delete;

    // Null when Main.qml did not load (the engine's warnings say why).
    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    void resize(QSize size);

    // From now on the window draws a frame only in `settle` (each counts as a frame shown),
    // never when the window system asks for one because a frame timer ran out, which depends on
    // how fast the run goes. Without it the window also draws when it asks, like one on screen.
    void drawOnlyWhenTold();
    // Lets the scene process events, lay out and draw a frame.
    void settle();
    // Runs animations forward by `ms`, then settles.
    void animate(int ms);
    // Whether a picture of the page is still on its way (a QML Image or a dish picture loading).
    bool picturesLoading() const;

    QImage grab();
    // The scene as it stands with every text laid out afresh (see `layOutTextsAfresh`): the
    // same on every run. Slower than `grab`, which serves what only looks at colours.
    QImage picture();
    // Writes `picture()` as PNG to `path`; false when it cannot be written.
    bool writePicture(const QString &path);

    // The software scene graph and the render loop on the GUI thread: what drawing offscreen
    // needs. Call before the application object exists.
    static void prepareEnvironment();
    // Registers the fonts the application ships (once per process).
    static void loadFonts();

    // Empties Qt's font cache, so that every text is laid out again on fonts built anew. Qt ages
    // its font engines on a wall-clock timer and builds again the ones it let go; a text laid
    // out on a font built anew can stand a 64th of a pixel from the same text laid out on one
    // that has drawn before (the "₽" of a large total shows it). Which fonts have drawn
    // before depends on how fast the run goes; a picture taken after this does not.
    static void layOutTextsAfresh();

private:
    std::shared_ptr<ServiceDisplayScale> m_displayScale;
    std::unique_ptr<SteppedAnimationDriver> m_driver;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QObject *m_framesOnDemand = nullptr;
};
