#include "core/dialogs/widget_general_dialog.h"

#include "support/logger/logger_extension.h"
#include "support/tools/tools_navigator.h"

QUrl WidgetGeneralDialog::frameSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/widgets/WidgetGeneralDialog.qml"));
}

QCoro::Task<QVariant> WidgetGeneralDialog::show(std::shared_ptr<ToolsNavigator> navigator, QUrl contentSource,
                                                QObject *viewModel, QString routeName, bool isCancelable)
{
    if (!navigator->hasContext()) {
        logW(QStringLiteral("Нет контекста навигатора, диалог не показан route[%1]").arg(routeName));
        delete viewModel;
        co_return QVariant();
    }
    NavigatorRoute::Settings settings;
    settings.name = routeName;
    settings.kind = NavigatorRoute::Kind::Dialog;
    settings.transition = NavigatorRoute::Transition::DialogFade;
    settings.source = frameSource();
    settings.contentSource = contentSource;
    settings.isCancelable = isCancelable;
    auto *route = new NavigatorRoute(settings, viewModel);
    auto closed = navigator->push(route);
    co_return co_await closed;
}
