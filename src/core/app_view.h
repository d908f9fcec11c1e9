#pragma once

#include "core/program_services.h"
#include "core/screen_choice.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class CursorHider;
class ScreenSaverInhibitor;
class QQmlApplicationEngine;
class QQuickWindow;
class QScreen;

// The application's window: loads the root view, puts it on the customer's screen (full
// screen, or a normal window when asked), keeps the display scale in step with its size and,
// when asked, writes pictures of it.
class AppView : public QObject {
    Q_OBJECT

public:
    struct Options {
        bool windowed = false;
        ScreenChoice::Request screen;
        QString screenshotDir;
    };

    // `services`: the display scale that follows the window, the bus of the context pictures.
    AppView(ProgramServices services, Options options, QObject *parent = nullptr);
    ~AppView() override;

    // Loads the root view and shows it; false when the view could not be loaded.
    bool show();

    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }

    // The customer's screen: the one asked for, else the first that is not the primary one;
    // null when there is none (the window then hides rather than cover the cashier's screen).
    static QScreen *customerScreen(const ScreenChoice::Request &requested, bool customerScreenSeen);

    // Writes a picture of the window into the screenshot folder; returns its path or "".
    QString writeScreenshot(const QString &name);

signals:
    void screenshotWritten(const QString &path);

private:
    void updateScale();
    // Onto the customer's monitor, full screen unless windowed.
    void placeWindow();
    // What the home page shows, for the name of a picture; "context" before it is there.
    QString shownState() const;

    ProgramServices m_services;
    Options m_options;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<CursorHider> m_cursorHider;
    std::unique_ptr<ScreenSaverInhibitor> m_screenSaver;
    QQuickWindow *m_window = nullptr;
    int m_screenshotCount = 0;
    // A screen other than the primary one was taken in this run.
    bool m_customerScreenSeen = false;
    // Hidden because no screen for the guest is left; shown again when one is back.
    bool m_hiddenForLostScreen = false;
};
