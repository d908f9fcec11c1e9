/*
 * Creates the QML engine and its window, keeps that window on the guest's monitor and takes
 * pictures of it. show() places the window before it connects the screen signals; from then on
 * placeWindow() runs again when the monitors change. m_hiddenForLostScreen links the two: while it
 * is set, show() leaves the window hidden and a later placeWindow() brings it up. Changes of the
 * window's size or screen are passed on to the display scale.
 */
#include "core/app_view.h"

#include "core/context_frame_log.h"
#include "core/context_screenshots.h"
#include "core/cursor_hider.h"
#include "core/scene_backend.h"
#include "core/screen_choice.h"
#include "core/screen_saver_inhibitor.h"
#include "support/ui/service_display_scale.h"
#include "support/images/cached_image_provider.h"
#include "support/logger/logger_extension.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

#include <utility>

AppView::AppView(ProgramServices services, Options options, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_options(std::move(options))
{
}

// Defined here, where the types that the header only forward-declares are complete, as the
// unique_ptr members need for deletion.
AppView::~AppView() = default;

QScreen *AppView::customerScreen(const ScreenChoice::Request &requested, bool customerScreenSeen)
{
    const auto screens = QGuiApplication::screens();
    QStringList names;
    for (const QScreen *screen : screens) {
        names.append(screen->name());
    }
    const int chosen = ScreenChoice::pick(names, int(screens.indexOf(QGuiApplication::primaryScreen())), requested, customerScreenSeen);
    return chosen < 0 ? nullptr : screens[chosen];
}

void AppView::placeWindow()
{
    if (!m_window) {
        return;
    }
    QScreen *screen = customerScreen(m_options.screen, m_customerScreenSeen);
    if (!screen) {
        if (!m_hiddenForLostScreen) {
            // The guest's monitor went away (unplugged, or asleep): never onto the cashier's.
            logW(QStringLiteral("Screen: экран гостя недоступен, окно скрыто до его возвращения"));
            m_hiddenForLostScreen = true;
            m_window->hide();
        }
        return;
    }
    if (screen != QGuiApplication::primaryScreen()) {
        m_customerScreenSeen = true;
    }
    // Clears the flag as it reads it. A returning window counts as shown although it is invisible,
    // so it is made visible again below.
    const bool comesBack = std::exchange(m_hiddenForLostScreen, false);
    const bool shown = m_window->isVisible() || comesBack;
    // A shown window in windowed mode keeps its own size; a full-screen one fills the screen.
    const bool fill = !(shown && m_options.windowed);
    // A returning window must not leave here, even if its screen and geometry already fit, since
    // it still has to be shown.
    if (!comesBack && m_window->screen() == screen && (!fill || m_window->geometry() == screen->geometry())) {
        return;
    }
    if (shown) {
        logI(QStringLiteral("Screen: moving to %1 %2x%3")
                 .arg(screen->name())
                 .arg(screen->geometry().width())
                 .arg(screen->geometry().height()));
    }
    m_window->setScreen(screen);
    if (fill) {
        m_window->setGeometry(screen->geometry());
    }
    // A window not yet shown at its first placement is left for show() to bring up.
    if (shown && !m_options.windowed) {
        m_window->showFullScreen();
    } else if (comesBack) {
        m_window->show();
    }
}

bool AppView::show()
{
    SceneBackend::apply();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The views are compiled in as the module "GuestScreen" under qrc:/GuestScreen.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // Network images are loaded through the shared image cache ("image://cache/...").
    CachedImageProvider::install(m_engine.get());
    // Connected before load(), so that warnings raised while the root view loads are logged as
    // well.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings) {
            logE(QStringLiteral("Unhandled error: ") + warning.toString());
        }
    });
    m_engine->load(QUrl(QStringLiteral("qrc:/GuestScreen/views/Main.qml")));
    const auto roots = m_engine->rootObjects();
    // The engine owns the root object; m_window only points to it. No root and a root that is not
    // a window both end as null.
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!m_window) {
        logE(QStringLiteral("Unhandled error: the root view did not load"));
        return false;
    }

    placeWindow();
    // Monitors plugged in or out while running: the window goes to the customer's one again.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &AppView::placeWindow, Qt::QueuedConnection);
    // Queued, so that placeWindow() reads the screens from the event loop and not in the middle of
    // Qt's handling of the change.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &AppView::placeWindow, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &AppView::placeWindow, Qt::QueuedConnection);
    connect(m_window, &QWindow::widthChanged, this, &AppView::updateScale);
    connect(m_window, &QWindow::heightChanged, this, &AppView::updateScale);
    connect(m_window, &QWindow::screenChanged, this, &AppView::updateScale);

    if (m_options.windowed) {
        // Replaces the screen-filling size of the first placement; a window still hidden keeps
        // 1024x768 when its screen comes back.
        m_window->resize(1024, 768);
        if (!m_hiddenForLostScreen) {
            m_window->show();
        }
    } else {
        if (!m_hiddenForLostScreen) {
            m_window->showFullScreen();
        }
        // Made even while the window is hidden, because placeWindow() will show it later without
        // setting these up.
        m_cursorHider = std::make_unique<CursorHider>();
        m_screenSaver = std::make_unique<ScreenSaverInhibitor>();
        m_screenSaver->inhibit();
    }
    // The first placement came before the size signals were connected, so the scale is set once by
    // hand.
    updateScale();

    if (qEnvironmentVariable("GUEST_SCREEN_LOG_FRAMES") == QLatin1String("1")) {
        new ContextFrameLog(m_window, m_services.events(), this);
    }
    if (!m_options.screenshotDir.isEmpty()) {
        // The first frame that reaches the screen.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(m_window, &QQuickWindow::frameSwapped, this, [this, connection] {
            // The shared handle lets the slot end its own connection. The picture is queued, so
            // that the window is grabbed after the frame's signal has been handled.
            disconnect(*connection);
            QMetaObject::invokeMethod(this, [this] { writeScreenshot(QStringLiteral("start")); }, Qt::QueuedConnection);
        });
        // And one after each new display context, once it is drawn.
        // Each is named after what the home page shows ("order", "payment", "idle").
        new ContextScreenshots(m_window, m_services.events(), [this] { writeScreenshot(shownState()); }, this);
    }
    return true;
}

QString AppView::shownState() const
{
    const QObject *home = m_window ? m_window->findChild<QObject *>(QStringLiteral("screenHome")) : nullptr;
    const QString state = home ? home->property("shownState").toString() : QString();
    return state.isEmpty() ? QStringLiteral("context") : state;
}

void AppView::updateScale()
{
    m_services.displayScale()->init(m_window);
}

QString AppView::writeScreenshot(const QString &name)
{
    if (!m_window || m_options.screenshotDir.isEmpty()) {
        return {};
    }
    QDir().mkpath(m_options.screenshotDir);
    // A first picture named "start" becomes 001-start.png. The number goes up before the grab, so
    // a failed picture leaves a gap in the numbering.
    const QString path = QStringLiteral("%1/%2-%3.png")
                             .arg(m_options.screenshotDir)
                             .arg(++m_screenshotCount, 3, 10, QLatin1Char('0'))
                             .arg(name);
    const QImage image = m_window->grabWindow();
    if (image.isNull() || !image.save(path)) {
        logE(QStringLiteral("Screenshot not written [%1]").arg(path));
        return {};
    }
    logI(QStringLiteral("Screenshot [%1]").arg(path));
    emit screenshotWritten(path);
    return path;
}
