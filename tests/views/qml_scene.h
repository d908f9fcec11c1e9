#pragma once

#include <QAnimationDriver>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QSize>
#include <QString>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

// The clock of QML animations in the tests: animations move only when the test steps it, so a
// counter's roll or a dialog's fade-in is checked at chosen moments and finished at will.
// Like the standard driver, its time counts from when animations start running.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_elapsed; }
    // Moves every running animation forward by `ms`, in frames of 16 ms.
    void step(int ms);

protected:
    void start() override;

private:
    qint64 m_elapsed = 0;
};

// The application's real root view (Main.qml) in an offscreen window of a given size, with the
// display scale following it. Create it inside a TestEnvironment with the view services
// registered, and destroy it before the environment.
class QmlScene {
public:
    explicit QmlScene(QSize size);
    ~QmlScene();

    QQuickWindow *window() const { return m_window; }
    void resize(QSize size);

    // Lets the scene process events, lay out and draw a frame.
    void settle();
    // Runs animations forward by `ms`, then settles.
    void animate(int ms);

    // An item made from `qml` (which imports GuestScreen) on top of the window's content.
    QQuickItem *create(const QByteArray &qml);

    QQuickItem *find(const QString &objectName) const;
    QList<QQuickItem *> findAll(const QString &objectName) const;
    // The visible items named `objectName` (every ancestor visible too).
    QList<QQuickItem *> findVisible(const QString &objectName) const;
    static bool isShown(const QQuickItem *item);

    QImage grab();
    // Writes the window's picture to `directory`/`name`.png; the path written, or "".
    QString writeScreenshot(const QString &directory, const QString &name);

    // Makes the Qt Quick scene graph draw in software and the render loop run on the GUI thread,
    // as the tests need it (call before the application object exists).
    static void prepareEnvironment();
    // Registers the fonts the application ships (once per process).
    static void loadFonts();

private:
    std::unique_ptr<SteppedAnimationDriver> m_driver;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
