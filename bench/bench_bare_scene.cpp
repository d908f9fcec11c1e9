// The floor for start-up and memory: a bare Qt Quick scene of the screen's size (a window,
// a filled rectangle and a line of text), with nothing of the program in it. Prints when its
// first frame is on screen, as the program logs it, and runs until it is stopped.
// Usage (bench/run-startup runs it): bench_bare_scene [--exit-after-first-frame]

#include "support/utils/process_start.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool exitAfterFirstFrame = app.arguments().contains(QStringLiteral("--exit-after-first-frame"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1920; height: 1080; visible: true; visibility: Window.FullScreen
    Rectangle { anchors.fill: parent; color: "#202020"
        Text { anchors.centerIn: parent; text: "Заказ 147"; color: "white"; font.pixelSize: 48 }
    }
})");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::fprintf(stderr, "the scene did not load\n");
        return 1;
    }
    bool seen = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (seen) {
            return;
        }
        seen = true;
        if (const auto elapsed = sinceProcessStart()) {
            std::fprintf(stderr, "First frame shown %lld ms after the process started\n", static_cast<long long>(elapsed->count()));
        }
        if (exitAfterFirstFrame) {
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
