/*
 * Puts test items on top of the real root view and finds items in it by object name. The searches
 * all go through one recursive walk of the visual tree below the window's content item; find takes
 * its first hit and findVisible filters its hits with isShown.
 */
#include "qml_scene.h"

#include "support/di/service_registry.h"
#include "support/ui/service_display_scale.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

QmlScene::QmlScene(QSize size) : OffscreenScene(size, di::get<ServiceDisplayScale>())
{
    // qFatal ends the process, so the other methods can use window() without a check.
    if (!window()) {
        qFatal("Main.qml did not load");
    }
}

QQuickItem *QmlScene::create(const QByteArray &qml)
{
    QQmlComponent component(engine());
    // The address is only the base for relative names in the QML and the name shown in its error
    // messages.
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Created.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // Two different parents are set: the visual one makes the item appear in the window and lets
    // find see it, the object one makes the content item delete it.
    item->setParentItem(window()->contentItem());
    item->setParent(window()->contentItem());
    item->setZ(1000);
    settle();
    return item;
}

QQuickItem *QmlScene::find(const QString &objectName) const
{
    // The first in tree order, hidden or not; a caller that cares has to ask isShown.
    const auto all = findAll(objectName);
    return all.isEmpty() ? nullptr : all.first();
}

namespace {

// The items of the visual tree under `item` named `objectName`, in tree order.
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    // The starting item itself is not tested, only what lies below it.
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == objectName) {
            found.append(child);
        }
        collect(child, objectName, found);
    }
}

} // namespace

QList<QQuickItem *> QmlScene::findAll(const QString &objectName) const
{
    QList<QQuickItem *> items;
    collect(window()->contentItem(), objectName, items);
    return items;
}

QList<QQuickItem *> QmlScene::findVisible(const QString &objectName) const
{
    QList<QQuickItem *> items;
    for (QQuickItem *item : findAll(objectName)) {
        if (isShown(item)) {
            items.append(item);
        }
    }
    return items;
}

bool QmlScene::isShown(const QQuickItem *item)
{
    // An ancestor with opacity 0 hides the item as well. For a null item the loop does not run and
    // the answer is false, so the result of a failed find can be passed in directly.
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0) {
            return false;
        }
    }
    return item != nullptr;
}

QString QmlScene::writeScreenshot(const QString &directory, const QString &name)
{
    // Creates missing parent directories too, and is content when the directory exists.
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + name + QStringLiteral(".png");
    return writePicture(path) ? path : QString();
}
