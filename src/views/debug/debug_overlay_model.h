#pragma once

#include "views/qml_view_model.h"
#include "views/view_services.h"
#include "support/debug/debug_payload.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>



class ServiceQuorelDebug;
class ServiceQuorelDesign;

// The debug overlay around a view: a bug icon in the bottom-right corner while the debug switch
// is on. A tap shows the data behind the view (its `source`, a DebugPayloadSource; none: the tap
// does nothing), a long press opens the debug settings, both after the settings PIN
// (ServiceAccessGate); dragging the icon hides it until the overlay is built anew.
class DebugOverlayModel : public QmlViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool iconShown READ iconShown NOTIFY changed)
    Q_PROPERTY(QColor iconBackground READ iconBackground NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(qreal iconOpacity READ iconOpacity CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int iconPadding READ iconPadding CONSTANT)
    Q_PROPERTY(int margin READ margin CONSTANT)

public:
    // QML's: the services come in classBegin().
    explicit DebugOverlayModel(QObject *parent = nullptr);
    DebugOverlayModel(const ViewServices &services, QObject *parent = nullptr);

    QObject *source() const { return m_source; }
    void setSource(QObject *source);

    bool iconShown() const;
    QColor iconBackground() const;
    QColor iconColor() const;
    static qreal iconOpacity() { return 0.6; }
    static int iconSize() { return 32; }
    static int iconPadding() { return 4; }
    static int margin() { return 4; }

    // Pushes the data screen with the source's payload; false when there is none.
    Q_INVOKABLE bool onTap();
    Q_INVOKABLE void onLongPress();
    Q_INVOKABLE void onDragStarted();

signals:
    void sourceChanged();
    void changed();

private:
    void attach(const ViewServices &services) override;
    static QCoro::Task<> openData(ViewServices services, DebugPayload payload);
    static QCoro::Task<> openDebug(ViewServices services);

    QPointer<QObject> m_source;
    ViewServices m_services;
    std::shared_ptr<ServiceQuorelDebug> m_debug;
    std::shared_ptr<ServiceQuorelDesign> m_design;
    bool m_hidden = false;
};
