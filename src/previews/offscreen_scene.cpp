#include "previews/offscreen_scene.h"

#include "quorel/fonts/fonts_loader.h"
#include "support/app/app_assets.h"
#include "views/recommendation/dish_image_item.h"
#include "support/images/cached_image_provider.h"
#include "support/ui/service_display_scale.h"
#include "support/ui/stepped_animation_driver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

// Image.Loading of QML's Image and AnimatedImage.
constexpr int kImageLoading = 2;

// The bytes of a font the program ships (the first of its font assets), which the scene adds
// and removes to empty Qt's font cache; empty when there is none.
QByteArray someFontFile()
{
    static const QByteArray bytes = [] {
        for (const QString &asset : FontsLoader::getFontsAssets()) {
            if (auto read = AppAssets::read(asset)) {
                return *read;
            }
        }
        return QByteArray();
    }();
    return bytes;
}

// Keeps the window system's frame requests from the window: the scene draws its frames when
// told, never when a frame timer ran out, which depends on how fast the run goes.
class FramesOnDemand : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::UpdateRequest || QObject::eventFilter(watched, event);
    }
};

bool loadingUnder(const QQuickItem *item)
{
    for (const QQuickItem *child : item->childItems()) {
        if (child->isVisible()) {
            if (const auto *dish = qobject_cast<const DishImageItem *>(child)) {
                if (dish->status() == DishImageItem::Status::Loading) {
                    return true;
                }
            } else if (child->inherits("QQuickImageBase") && child->property("status").toInt() == kImageLoading) {
                return true;
            }
        }
        if (loadingUnder(child)) {
            return true;
        }
    }
    return false;
}

} // namespace

void OffscreenScene::prepareEnvironment()
{
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
}

void OffscreenScene::loadFonts()
{
    static const bool loaded = [] {
        FontsLoader::loadShippedFonts();
        return true;
    }();
    Q_UNUSED(loaded);
}

OffscreenScene::OffscreenScene(QSize size, std::shared_ptr<ServiceDisplayScale> displayScale)
    : m_displayScale(std::move(displayScale)), m_driver(std::make_unique<SteppedAnimationDriver>())
{
    loadFonts();
    m_driver->install();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The views are compiled in as the module "GuestScreen" under qrc:/GuestScreen.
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
        return;
    }
    resize(size);
    m_window->show();
    // An offscreen window is exposed at once; a real one once the window system maps it.
    QDeadlineTimer deadline(5000);
    while (!m_window->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!m_window->isExposed()) {
        qWarning("the window was not exposed");
    }
    settle();
}

OffscreenScene::~OffscreenScene()
{
    m_engine.reset();
    // What the scene handed to deferred deletion goes now, not left for an event loop that may
    // not run again.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    m_driver->uninstall();
}

void OffscreenScene::resize(QSize size)
{
    m_window->resize(size);
    m_displayScale->init(QSizeF(size), 1.0);
    settle();
}

void OffscreenScene::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A frame: polish (layout), drawing, and what follows a frame shown (the order list's scroll
    // to its end runs on it, not on a frame the window system asked for when a timer ran out).
    m_window->grabWindow();
    QCoreApplication::processEvents();
}

void OffscreenScene::animate(int ms)
{
    // Animations that just started join the clock from the event loop.
    settle();
    m_driver->step(ms);
    settle();
}

void OffscreenScene::drawOnlyWhenTold()
{
    if (!m_framesOnDemand) {
        m_framesOnDemand = new FramesOnDemand(m_window);
        m_window->installEventFilter(m_framesOnDemand);
    }
}

bool OffscreenScene::picturesLoading() const
{
    return loadingUnder(m_window->contentItem());
}

void OffscreenScene::layOutTextsAfresh()
{
    const int font = QFontDatabase::addApplicationFontFromData(someFontFile());
    if (font < 0) {
        qWarning("no font file to empty the font cache with: pictures may differ between runs");
        return;
    }
    QFontDatabase::removeApplicationFont(font);
}

QImage OffscreenScene::grab()
{
    settle();
    return m_window->grabWindow();
}

QImage OffscreenScene::picture()
{
    layOutTextsAfresh();
    return grab();
}

bool OffscreenScene::writePicture(const QString &path)
{
    const QImage drawn = picture();
    return !drawn.isNull() && drawn.save(path, "PNG");
}
