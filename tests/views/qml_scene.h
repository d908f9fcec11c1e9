#pragma once

#include "previews/offscreen_scene.h"

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QSize>
#include <QString>

// The application's real root view (Main.qml) in an offscreen window of a given size, with the
// display scale following it and animations on a stepped clock, plus what the tests look for in
// it. Create it inside a TestEnvironment with the view services registered, and destroy it
// before the environment.
class QmlScene : public OffscreenScene {
public:
    explicit QmlScene(QSize size);

    // An item made from `qml` (which imports GuestScreen) on top of the window's content.
    QQuickItem *create(const QByteArray &qml);

    QQuickItem *find(const QString &objectName) const;
    QList<QQuickItem *> findAll(const QString &objectName) const;
    // The visible items named `objectName` (every ancestor visible too).
    QList<QQuickItem *> findVisible(const QString &objectName) const;
    static bool isShown(const QQuickItem *item);

    // Writes the window's picture to `directory`/`name`.png; the path written, or "".
    QString writeScreenshot(const QString &directory, const QString &name);
};
