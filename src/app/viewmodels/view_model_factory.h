#pragma once

#include "app/viewmodels/debug_overlay_model.h"
#include "app/viewmodels/dialog_payment_model.h"
#include "app/viewmodels/screen_home_model.h"
#include "app/viewmodels/view_services.h"
#include "app/viewmodels/widget_anonym_model.h"
#include "app/viewmodels/widget_client_model.h"
#include "app/viewmodels/widget_debug_figma_model.h"
#include "app/viewmodels/widget_idle_model.h"
#include "app/viewmodels/widget_order_model.h"
#include "app/viewmodels/widget_profile_image_model.h"
#include "app/viewmodels/widget_promo_bar_model.h"
#include "app/viewmodels/widget_promo_model.h"
#include "app/viewmodels/widget_recommendation_model.h"
#include "app/viewmodels/widget_slider_indicator_model.h"
#include "app/viewmodels/widget_tools_figma_model.h"

#include <QObject>
#include <QQmlEngine>

// Makes the view models that QML shows, each with the views' services, as the QML singleton
// "ViewModels" (the registry's instance). A view holds its model in a property made once:
//
//     readonly property WidgetOrderModel order: ViewModels.order(root)
//
// Each product is owned by the object passed (the view), so that it goes with it. Every
// invokable here that takes the owner and returns a view model is a product: the program's wiring
// test makes each of them.
class ViewModelFactory : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ViewModels)
    QML_SINGLETON

public:
    explicit ViewModelFactory(ViewServices services, QObject *parent = nullptr);
    // The registry's instance, which the engine borrows.
    static ViewModelFactory *create(QQmlEngine *, QJSEngine *);

    const ViewServices &services() const { return m_services; }

    Q_INVOKABLE ScreenHomeModel *screenHome(QObject *owner) const;
    Q_INVOKABLE WidgetOrderModel *order(QObject *owner) const;
    Q_INVOKABLE DialogPaymentModel *payment(QObject *owner) const;
    Q_INVOKABLE WidgetIdleModel *idle(QObject *owner) const;
    Q_INVOKABLE WidgetAnonymModel *anonym(QObject *owner) const;
    Q_INVOKABLE WidgetClientModel *client(QObject *owner) const;
    Q_INVOKABLE WidgetProfileImageModel *profileImage(QObject *owner) const;
    Q_INVOKABLE WidgetPromoBarModel *promoBar(QObject *owner) const;
    Q_INVOKABLE WidgetPromoModel *promo(QObject *owner) const;
    Q_INVOKABLE WidgetRecommendationModel *recommendation(QObject *owner) const;
    Q_INVOKABLE WidgetSliderIndicatorModel *sliderIndicator(QObject *owner) const;
    Q_INVOKABLE DebugOverlayModel *debugOverlay(QObject *owner) const;
    Q_INVOKABLE WidgetDebugFigmaModel *debugFigma(QObject *owner) const;
    Q_INVOKABLE WidgetToolsFigmaModel *toolsFigma(QObject *owner) const;

private:
    ViewServices m_services;
};
