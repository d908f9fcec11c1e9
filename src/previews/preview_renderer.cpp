#include "previews/preview_renderer.h"

#include "core/di.h"
#include "core/dialogs/widget_alert.h"
#include "quorel/models/build_config.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "quorel/translate/translate.h"
#include "previews/design_check.h"
#include "previews/offscreen_scene.h"
#include "previews/preview_looks.h"
#include "previews/preview_samples.h"
#include "core/services/service_app_context.h"
#include "core/services/service_assets.h"
#include "core/services/service_payloads.h"
#include "views/service/dialog_connect_state.h"
#include "views/service/dialog_settings_pin_state.h"
#include "views/service/dialog_status.h"
#include "views/view_registration.h"
#include "views/view_services.h"
#include "configs/config.h"
#include "support/app/app_assets.h"
#include "support/async/run_detached.h"
#include "support/di/service_registry.h"
#include "support/images/base_cache_manager.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_navigator.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

// How long a picture of the page may take to arrive before the preview is drawn without it.
constexpr int kPictureWaitMs = 10000;

void say(FILE *stream, const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The build configuration document to draw: the file, else the one compiled in. Throws with
// what is wrong.
Json readBuildConfig(const QString &file)
{
    QByteArray bytes;
    if (file.isEmpty()) {
        const auto shipped = AppAssets::read(ServiceQuorelBuildConfig::defaultAssetPath());
        if (!shipped) {
            throw std::runtime_error("the compiled-in build configuration is missing");
        }
        bytes = *shipped;
    } else {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(input.errorString().toStdString());
        }
        bytes = input.readAll();
    }
    Json document = JsonRead::requireObject(JsonText::parse(bytes));
    // Every look must read, not only the one the document names.
    for (const QString &preset : PreviewLooks::presets()) {
        BuildConfig::fromJson(PreviewLooks::withLook(document, preset, QString()));
    }
    return document;
}

// The application's services as start-up registers them, and the views' services, which open
// the dialogs drawn here.
struct PreviewServices : ProgramServices {
    std::shared_ptr<ViewServices> views;
};

// The application's services as start-up registers them, without what reaches out (the
// previews' wiring: no link, no log shipping). The data folder is a temporary one.
QCoro::Task<PreviewServices> startServices(std::shared_ptr<Config> config)
{
    ServiceRegistry::instance().registerSingleton<Config>(config);
    auto views = std::make_shared<std::shared_ptr<ViewServices>>();
    // Named first: GCC 12 mishandles a lambda inside a co_await expression.
    di::ViewsRegistration registration = [views](ServiceRegistry &registry) {
        *views = registerViews(registry, ViewEdges{});
    };
    co_await di::setupDI(std::move(registration), di::Wiring::previews);
    PreviewServices services;
    static_cast<ProgramServices &>(services) = di::programServices();
    services.views = *views;
    co_await services.storage()->init();
    co_await services.translate()->init();
    // The design follows the build configuration alone, whatever a debug switch says.
    services.design()->setUseDefaultConfigSource([] { return false; });
    BaseCacheManager::setDefault(services.imageCache());
    co_return services;
}

QCoro::Task<> showAlert(ViewServices views, AlertRequest request)
{
    co_await WidgetAlert::show(views.dialogs(), std::move(request));
}

QCoro::Task<> askPin(ViewServices views)
{
    co_await DialogSettingsPinState::show(views);
}

// What the run asks for besides the looks: where pictures go and whether they are checked.
struct Run {
    // The output folder; nothing written when it is not given.
    std::optional<QDir> output;
    bool checkDesign = false;
    // The design check's findings, a line each: "basic light 1024x768 04-order: contrast …".
    QStringList report;
};

// Draws the previews of one look into the output folder, and checks them.
class LookRenderer {
public:
    LookRenderer(const PreviewServices &services, const PreviewSamples &samples, Run &run,
                 QList<PreviewPicture> &pictures)
        : m_services(services), m_samples(samples), m_run(run), m_pictures(pictures)
    {
    }

    // False when a picture was not written (said on standard error).
    bool render(const QString &preset, const QString &theme, QSize size)
    {
        m_look = PreviewPicture{preset, theme, size, {}, {}};
        OffscreenScene scene(size, m_services.displayScale());
        if (!scene.window()) {
            say(stderr, QStringLiteral("guest-screen: the views did not load"));
            return false;
        }
        // The same pictures on every run, however fast it goes.
        scene.drawOnlyWhenTold();
        bool written = true;
        auto context = m_services.context();
        for (const auto &sample : m_samples.contexts) {
            context->setContext(sample.context);
            settleWithPictures(scene);
            written &= write(scene, sample.name);
        }

        // The alerts and service dialogs over an order.
        context->setContext(m_samples.orderSample().context);
        settleWithPictures(scene);
        AlertRequest retry = WidgetAlert::errorRetry(QStringLiteral("HttpError 503"), {});
        retry.isCancelable = false;
        written &= dialog(scene, QStringLiteral("alert-retry"), showAlert(*m_services.views, std::move(retry)));
        written &= dialog(scene, QStringLiteral("dialog-connect"), DialogConnectState::show(*m_services.views, false));
        written &= dialog(scene, QStringLiteral("dialog-pin"), askPin(*m_services.views));
        if (m_samples.connection) {
            m_services.payloads()->setData(*m_samples.connection);
            written &= dialog(scene, QStringLiteral("dialog-status"), DialogStatus::show(*m_services.views));
            // The question its button asks; closed unanswered, nothing is unbound.
            written &= dialog(scene, QStringLiteral("dialog-unbind"), DialogStatus::onButtonTap(*m_services.views));
            m_services.payloads()->clear();
        }
        context->clear();
        scene.settle();
        return written;
    }

private:
    // Lets the page's animations end and its pictures arrive (within a bound).
    static void settleWithPictures(OffscreenScene &scene)
    {
        scene.animate(2500);
        QDeadlineTimer deadline(kPictureWaitMs);
        while (scene.picturesLoading() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            scene.settle();
        }
        // Pictures fade in once they are there.
        scene.animate(700);
    }

    bool dialog(OffscreenScene &scene, const QString &name, QCoro::Task<> shown)
    {
        runDetached(std::move(shown), QStringLiteral("Preview ") + name);
        scene.animate(500);
        const bool written = write(scene, name);
        m_services.navigator()->clearBackStack();
        scene.animate(500);
        return written;
    }

    bool write(OffscreenScene &scene, const QString &state)
    {
        PreviewPicture picture = m_look;
        picture.state = state;
        picture.file = QStringLiteral("%1-%2-%3x%4-%5.png")
                           .arg(picture.preset, picture.theme)
                           .arg(picture.size.width())
                           .arg(picture.size.height())
                           .arg(state);
        if (m_run.output && !scene.writePicture(m_run.output->filePath(picture.file))) {
            say(stderr, QStringLiteral("guest-screen: the preview %1 cannot be written").arg(m_run.output->filePath(picture.file)));
            return false;
        }
        if (m_run.checkDesign) {
            scene.settle();
            DesignCheck check(scene.window()->contentItem(), picture.size, [&scene] { return scene.grab(); });
            const QString where = QStringLiteral("%1 %2 %3x%4 %5")
                                      .arg(picture.preset, picture.theme)
                                      .arg(picture.size.width())
                                      .arg(picture.size.height())
                                      .arg(state);
            for (const DesignFinding &finding : check.findings()) {
                const QString line = where + QStringLiteral(": ") + finding.line();
                m_run.report.append(line);
                say(stdout, line);
                picture.marks.append({finding.rect, finding.line()});
            }
        }
        m_pictures.append(picture);
        return true;
    }

    const PreviewServices &m_services;
    const PreviewSamples &m_samples;
    Run &m_run;
    QList<PreviewPicture> &m_pictures;
    PreviewPicture m_look;
};

// Draws every look and writes the contact sheet; the exit status.
int drawAll(const PreviewServices &services, const Json &document, const PreviewSamples &samples, Run &run,
            QList<PreviewPicture> &pictures)
{
    auto buildConfig = services.buildConfig();
    try {
        buildConfig->setBuildConfig(BuildConfig::fromJson(document));
    } catch (const std::exception &error) {
        say(stderr, QStringLiteral("guest-screen: the build configuration does not build a design: %1").arg(QString::fromUtf8(error.what())));
        return PreviewRenderer::kBadInput;
    }
    // The fonts and images that this configuration names.
    QCoro::waitFor(services.assets()->init());

    LookRenderer renderer(services, samples, run, pictures);
    bool complete = true;
    for (const QString &preset : PreviewLooks::presets()) {
        for (const QString &theme : PreviewLooks::themes()) {
            try {
                buildConfig->setBuildConfig(BuildConfig::fromJson(PreviewLooks::withLook(document, preset, theme)));
            } catch (const std::exception &error) {
                say(stderr, QStringLiteral("guest-screen: the look %1 %2 does not build: %3").arg(preset, theme, QString::fromUtf8(error.what())));
                complete = false;
                continue;
            }
            for (const QSize size : PreviewLooks::sizes()) {
                complete &= renderer.render(preset, theme, size);
            }
        }
    }

    if (!run.output) {
        return complete ? PreviewRenderer::kDone : PreviewRenderer::kRenderFailed;
    }
    const auto writeText = [](const QString &path, const QString &text) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
            say(stderr, QStringLiteral("guest-screen: %1 cannot be written: %2").arg(path, file.errorString()));
            return false;
        }
        return true;
    };
    complete &= writeText(run.output->filePath(QStringLiteral("index.html")),
                          ContactSheet::html(QStringLiteral("Guest screen previews"), pictures));
    if (run.checkDesign) {
        QString report;
        for (const QString &line : run.report) {
            report += line + QLatin1Char('\n');
        }
        complete &= writeText(run.output->filePath(QStringLiteral("design-check.txt")), report);
    }
    return complete ? PreviewRenderer::kDone : PreviewRenderer::kRenderFailed;
}

} // namespace

void PreviewRenderer::prepareEnvironment()
{
    // Headless unless a platform was chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    OffscreenScene::prepareEnvironment();
    // The previews' own lines are what a designer reads; the program's log stays quiet.
    if (qEnvironmentVariableIsEmpty("GUEST_SCREEN_LOG_STDERR")) {
        qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    }
    // Nothing asks the desktop's keychain.
    qputenv("GUEST_SCREEN_KEYCHAIN", "off");
}

int PreviewRenderer::run(std::shared_ptr<Config> config, const Options &options)
{
    Json document;
    try {
        document = readBuildConfig(options.buildConfigFile);
    } catch (const std::exception &error) {
        const QString which = options.buildConfigFile.isEmpty() ? QStringLiteral("compiled in") : options.buildConfigFile;
        say(stderr, QStringLiteral("guest-screen: the build configuration does not read [%1]: %2")
                        .arg(which, QString::fromUtf8(error.what())));
        return kBadInput;
    }
    PreviewSamples samples;
    try {
        samples = PreviewSamples::read(options.samplesDirectory.isEmpty() ? PreviewSamples::shippedDirectory()
                                                                          : options.samplesDirectory);
    } catch (const std::exception &error) {
        say(stderr, QStringLiteral("guest-screen: the preview samples do not read: %1").arg(QString::fromUtf8(error.what())));
        return kBadInput;
    }
    Run drawing;
    drawing.checkDesign = options.checkDesign;
    if (!options.outputDirectory.isEmpty() || !options.checkDesign) {
        drawing.output = QDir(QDir(options.outputDirectory).absolutePath());
        if (!QDir().mkpath(drawing.output->path())) {
            say(stderr, QStringLiteral("guest-screen: the folder %1 cannot be made").arg(drawing.output->path()));
            return kBadInput;
        }
    }

    // The services write only here, and it goes when the previews are done.
    QTemporaryDir data;
    if (!data.isValid()) {
        say(stderr, QStringLiteral("guest-screen: no temporary folder: %1").arg(data.errorString()));
        return kBadInput;
    }
    qputenv("GUEST_SCREEN_DATA_DIR", data.path().toLocal8Bit());
    int status = kDone;
    QList<PreviewPicture> pictures;
    try {
        const PreviewServices services = QCoro::waitFor(startServices(std::move(config)));
        status = drawAll(services, document, samples, drawing, pictures);
    } catch (const std::exception &error) {
        say(stderr, QStringLiteral("guest-screen: the previews stopped: %1").arg(QString::fromUtf8(error.what())));
        status = kRenderFailed;
    }
    BaseCacheManager::setDefault(nullptr);
    QCoro::waitFor(ServiceRegistry::instance().disposeAll());
    ServiceRegistry::instance().reset();
    const QString where = drawing.output ? drawing.output->path() : QStringLiteral("memory");
    if (status != kDone) {
        say(stderr, QStringLiteral("guest-screen: previews incomplete: %1 pictures in %2").arg(pictures.size()).arg(where));
    } else if (drawing.output) {
        say(stdout, QStringLiteral("Previews: %1 pictures and index.html in %2").arg(pictures.size()).arg(where));
    }
    if (!options.checkDesign) {
        return status;
    }
    if (status != kDone) {
        // Pictures not drawn are pictures not checked: no verdict.
        say(stderr, QStringLiteral("guest-screen: the design check is incomplete"));
        return kBadInput;
    }
    say(stdout, QStringLiteral("Design check: %1 findings in %2 pictures").arg(drawing.report.size()).arg(pictures.size()));
    return drawing.report.isEmpty() ? kDone : kFindings;
}
