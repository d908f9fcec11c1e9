#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "views/home/carousel_controller.h"
#include "support/debug/debug_payload_source.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <memory>

struct ViewServices;

class ServiceAppContext;

// The idle carousel: the context's greeting images without those that failed, page p showing
// image p mod n, with the 6-second auto-advance and the slider indicator. Every image is asked
// into the image cache when the view starts. An image that fails to load leaves the carousel and
// its indicator at once and stays out for the rest of the run.
class WidgetIdleModel : public QmlViewModel, public DebugPayloadSource, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    // Image sources, one per greeting image, loaded through the image cache.
    Q_PROPERTY(QList<QUrl> sources READ sources NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(int dotLimit READ dotLimit CONSTANT)
    Q_PROPERTY(CarouselController *carousel READ carousel CONSTANT)

public:
    // QML's: the services come in classBegin().
    explicit WidgetIdleModel(QObject *parent = nullptr);
    WidgetIdleModel(const ViewServices &services, QObject *parent = nullptr);

    // The idle view shows an empty payload on the debug overlay's tap.
    std::optional<DebugPayload> debugPayload() const override { return DebugPayload(QStringLiteral("WidgetIdle")); }
    ~WidgetIdleModel() override;

    const QList<QUrl> &sources() const { return m_sources; }
    const QStringList &images() const { return m_images; }
    int count() const { return int(m_images.size()); }
    QColor backgroundColor() const;
    static int dotLimit() { return 6; }
    CarouselController *carousel() const { return m_carousel; }

    // The image behind `source` failed to load: it leaves the carousel for good.
    Q_INVOKABLE void imageFailed(const QUrl &source, const QString &error);

public slots:
    // Reads the greeting images of the current context again.
    void refresh();

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    void preCache(const QStringList &images);

    QStringList m_images;
    QList<QUrl> m_sources;
    QSet<QString> m_preCached;
    CarouselController *m_carousel;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
