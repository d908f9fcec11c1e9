#include "qml_scene.h"

#include "app/libs/quorel_core/fonts/fonts_loader.h"
#include "support/ui/service_display_scale.h"
#include "support/di/service_registry.h"
#include "support/images/cached_image_provider.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

void SteppedAnimationDriver::step(int ms)
{
    for (int done = 0; done < ms && isRunning(); done += 16) {
        m_elapsed += std::min(16, ms - done);
        advance();
    }
}

void SteppedAnimationDriver::start()
{
    m_elapsed = 0;
    QAnimationDriver::start();
}

void QmlScene::prepareEnvironment()
{
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
}

void QmlScene::loadFonts()
{
    static const bool loaded = [] {
        FontsLoader::loadShippedFonts();
        return true;
    }();
    Q_UNUSED(loaded);
}

QmlScene::QmlScene(QSize size) : m_driver(std::make_unique<SteppedAnimationDriver>())
{
    loadFonts();
    m_driver->install();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    CachedImageProvider::install(m_engine.get());
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings) {
            qWarning().noquote() << warning.toString();
        }
    });
    m_engine->load(QUrl(QStringLiteral("qrc:/GuestScreen/views/Main.qml")));
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!m_window) {
        qFatal("Main.qml did not load");
    }
    resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window)) {
        qWarning("the window was not exposed");
    }
    settle();
}

QmlScene::~QmlScene()
{
    m_engine.reset();
    // What the scene handed to deferred deletion goes now, not left for an event loop that does
    // not run again.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    m_driver->uninstall();
}

void QmlScene::resize(QSize size)
{
    m_window->resize(size);
    di::get<ServiceDisplayScale>()->init(QSizeF(size), 1.0);
    settle();
}

void QmlScene::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A frame: polish (layout) and drawing.
    m_window->grabWindow();
    QCoreApplication::processEvents();
}

void QmlScene::animate(int ms)
{
    // Animations that just started join the clock from the event loop.
    settle();
    m_driver->step(ms);
    settle();
}

QQuickItem *QmlScene::create(const QByteArray &qml)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Created.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    item->setParentItem(m_window->contentItem());
    item->setParent(m_window->contentItem());
    item->setZ(1000);
    settle();
    return item;
}

QQuickItem *QmlScene::find(const QString &objectName) const
{
    const auto all = findAll(objectName);
    return all.isEmpty() ? nullptr : all.first();
}

namespace {

// The items of the visual tree under `item` named `objectName`, in tree order.
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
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
    collect(m_window->contentItem(), objectName, items);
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
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0) {
            return false;
        }
    }
    return item != nullptr;
}

QImage QmlScene::grab()
{
    settle();
    return m_window->grabWindow();
}

QString QmlScene::writeScreenshot(const QString &directory, const QString &name)
{
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + name + QStringLiteral(".png");
    return grab().save(path) ? path : QString();
}
