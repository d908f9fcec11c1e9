/*
 * Makes view models on request from QML, each from the same stored services and with the
 * requesting object as its owner. The products pass through one helper that fixes them to C++
 * ownership, so that their lifetime follows the owner and not the JavaScript garbage collector.
 * The factory itself stays with the registry and is lent to the engine under the same rule.
 */
#include "app/viewmodels/view_model_factory.h"

#include "support/di/service_registry.h"

namespace {

// A product for `owner`, with which it goes; the engine never takes it over.
template <class T>
T *owned(T *product)
{
    // The engine may claim an object that an invokable returns unless its ownership was set
    // explicitly, so this has to happen before the pointer reaches QML.
    QJSEngine::setObjectOwnership(product, QJSEngine::CppOwnership);
    return product;
}

} // namespace

ViewModelFactory::ViewModelFactory(ViewServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
}

ViewModelFactory *ViewModelFactory::create(QQmlEngine *, QJSEngine *)
{
    // The raw pointer is valid for as long as the registry holds the factory; the engine gets no
    // share in it.
    ViewModelFactory *factory = di::get<ViewModelFactory>().get();
    // The engine would otherwise own what create() returns and delete the registry's instance
    // along with itself.
    QJSEngine::setObjectOwnership(factory, QJSEngine::CppOwnership);
    return factory;
}

ScreenHomeModel *ViewModelFactory::screenHome(QObject *owner) const
{
    return owned(new ScreenHomeModel(m_services, owner));
}

WidgetOrderModel *ViewModelFactory::order(QObject *owner) const
{
    return owned(new WidgetOrderModel(m_services, owner));
}

DialogPaymentModel *ViewModelFactory::payment(QObject *owner) const
{
    return owned(new DialogPaymentModel(m_services, owner));
}

WidgetIdleModel *ViewModelFactory::idle(QObject *owner) const
{
    return owned(new WidgetIdleModel(m_services, owner));
}

WidgetAnonymModel *ViewModelFactory::anonym(QObject *owner) const
{
    return owned(new WidgetAnonymModel(m_services, owner));
}

WidgetClientModel *ViewModelFactory::client(QObject *owner) const
{
    return owned(new WidgetClientModel(m_services, owner));
}

WidgetProfileImageModel *ViewModelFactory::profileImage(QObject *owner) const
{
    return owned(new WidgetProfileImageModel(m_services, owner));
}

WidgetPromoBarModel *ViewModelFactory::promoBar(QObject *owner) const
{
    return owned(new WidgetPromoBarModel(m_services, owner));
}

WidgetPromoModel *ViewModelFactory::promo(QObject *owner) const
{
    return owned(new WidgetPromoModel(m_services, owner));
}

WidgetRecommendationModel *ViewModelFactory::recommendation(QObject *owner) const
{
    return owned(new WidgetRecommendationModel(m_services, owner));
}

WidgetSliderIndicatorModel *ViewModelFactory::sliderIndicator(QObject *owner) const
{
    return owned(new WidgetSliderIndicatorModel(m_services, owner));
}

DebugOverlayModel *ViewModelFactory::debugOverlay(QObject *owner) const
{
    return owned(new DebugOverlayModel(m_services, owner));
}

WidgetDebugFigmaModel *ViewModelFactory::debugFigma(QObject *owner) const
{
    return owned(new WidgetDebugFigmaModel(m_services, owner));
}

WidgetToolsFigmaModel *ViewModelFactory::toolsFigma(QObject *owner) const
{
    return owned(new WidgetToolsFigmaModel(m_services, owner));
}
