/*
 * Connects the debug controls to ToolsFigma, which may not be registered: then the link stays
 * empty, the overlay reads as off and edits are dropped. The link is read once, at construction.
 */
#include "app/viewmodels/widget_debug_figma_model.h"

#include "support/async/run_detached.h"
#include "support/di/service_registry.h"
#include "support/figma/tools_figma.h"

WidgetDebugFigmaModel::WidgetDebugFigmaModel(QObject *parent) : QObject(parent)
{
    if (di::isRegistered<ToolsFigma>()) {
        m_link = di::get<ToolsFigma>()->getFigmaUrl();
    }
}

bool WidgetDebugFigmaModel::overlayOn() const
{
    return di::isRegistered<ToolsFigma>() && di::get<ToolsFigma>()->isFigmaEnabled();
}

void WidgetDebugFigmaModel::onLinkEdited(const QString &text)
{
    if (!di::isRegistered<ToolsFigma>()) {
        return;
    }
    // The tool and the link are parameters and not captures: a coroutine keeps its parameters in
    // its frame, while captures would go with the lambda.
    auto load = [](std::shared_ptr<ToolsFigma> figma, QString link) -> QCoro::Task<> {
        co_await figma->setFigmaUrl(std::move(link));
    };
    runDetached(load(di::get<ToolsFigma>(), text), QStringLiteral("ToolsFigma.setFigmaUrl"));
}

void WidgetDebugFigmaModel::onOverlayChanged(bool value)
{
    if (di::isRegistered<ToolsFigma>()) {
        di::get<ToolsFigma>()->setFigmaEnabled(value);
    }
    // Emitted without the tool too, so that bindings read the actual state back.
    emit changed();
}
