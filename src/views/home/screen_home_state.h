#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "support/debug/debug_payload_source.h"
#include "support/json/json.h"
#include "support/rest/any_error.h"
#include "support/time/timer.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>



class ServiceAppContext;
class ServiceDisplayScale;

// The home screen, the application's only page. After its first frame it brings the terminal
// link up once (`checkConfig`); on every new context, design or display scale it chooses what
// the guest sees: the idle carousel, or the two panels (greeting and promotions on the left,
// the order on the right) with the payment dialog over both while the order is paid.
class ScreenHomeState : public QmlViewModel, public DebugPayloadSource, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(bool wideScreen READ isWideScreen NOTIFY changed)
    // Shares of the width: 540 : 484 on a wide screen, equal on a square one.
    Q_PROPERTY(int leftFlex READ leftFlex NOTIFY changed)
    Q_PROPERTY(int rightFlex READ rightFlex NOTIFY changed)
    Q_PROPERTY(bool showPayment READ showPayment NOTIFY changed)
    // The left panel: the client card when the order has a client (else the anonymous card),
    // and the promotion bar when there is a promotion or recommendation.
    Q_PROPERTY(bool showClient READ showClient NOTIFY changed)
    Q_PROPERTY(bool showPromoBar READ showPromoBar NOTIFY changed)
    // The brand handed to the promotion bar; empty in this product.
    Q_PROPERTY(QString brandSlug READ brandSlug CONSTANT)
    Q_PROPERTY(QColor pageColor READ pageColor NOTIFY changed)
    Q_PROPERTY(QColor leftPanelColor READ leftPanelColor NOTIFY changed)
    // The order view's service buttons, shown for 5 seconds after a double tap.
    Q_PROPERTY(bool serviceButtons READ serviceButtons NOTIFY serviceButtonsChanged)

public:
    enum class Mode { Panels, Idle };
    Q_ENUM(Mode)

    static constexpr Clock::Duration serviceButtonsTime = std::chrono::seconds(5);
    static constexpr auto scaffoldKey = "HomeScreen_ScaffoldKey";

    // QML's: the services come in classBegin().
    explicit ScreenHomeState(QObject *parent = nullptr);
    ScreenHomeState(const ViewServices &services, QObject *parent = nullptr);
    ~ScreenHomeState() override;

    Mode mode() const { return m_mode; }
    bool isWideScreen() const;
    int leftFlex() const { return isWideScreen() ? 540 : 384; }
    int rightFlex() const { return isWideScreen() ? 484 : 384; }
    bool showPayment() const { return m_showPayment; }
    bool showClient() const { return m_showClient; }
    bool showPromoBar() const { return m_showPromoBar; }
    QString brandSlug() const;
    QColor pageColor() const;
    QColor leftPanelColor() const;
    bool serviceButtons() const { return m_serviceButtons; }

    // The view calls this after its first frame: the link check runs once.
    Q_INVOKABLE void firstFrameShown();
    // A double tap on the two panels shows the service buttons for 5 seconds, or hides them.
    Q_INVOKABLE void onDoubleTap();
    // The data behind this page for the debug overlay: "terminalId", "config" (the terminal
    // configuration, its PIN masked), "context" and "startPayloadData".
    Json onDebugTap() const;
    // The same, as the debug overlay shows it.
    std::optional<DebugPayload> debugPayload() const override;

    // Brings the link up: the manual connect dialog without a stored payload; otherwise a token
    // when there is none, the connection and the subscription. A failed token or connection is
    // shown as an alert whose retry (pressed by itself after 10 seconds) runs this again.
    QCoro::Task<> checkConfig();

    // Chooses the view again from the current context.
    Q_INVOKABLE void refresh();

signals:
    void changed();
    void serviceButtonsChanged();

private:
    void attach(const ViewServices &services) override;
    void setServiceButtons(bool value);
    // Logs and reports a failure of the link check and, while the page exists, offers to retry
    // it; runs on after the call until the alert closes.
    static QCoro::Task<> showCheckConfigError(ViewServices services, QPointer<ScreenHomeState> page, QString logText,
                                              AnyError error);
    static void report(const AnyError &error);

    Mode m_mode = Mode::Panels;
    bool m_showPayment = false;
    bool m_showClient = false;
    bool m_showPromoBar = false;
    bool m_serviceButtons = false;
    bool m_checkStarted = false;
    Timer m_serviceButtonsTimer;
    ViewServices m_services;
    std::shared_ptr<ServiceDisplayScale> m_scale;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
