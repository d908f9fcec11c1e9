/*
 * Passes link edits and the overlay switch on to the shared ToolsFigma; attach() has to run first,
 * as it supplies the pointer the other methods call through.
 */
#include "views/debug/widget_debug_figma_model.h"

#include "support/async/run_detached.h"
#include "views/view_services.h"
#include "support/figma/tools_figma.h"

WidgetDebugFigmaModel::WidgetDebugFigmaModel(QObject *parent) : QmlViewModel(parent) {}

WidgetDebugFigmaModel::WidgetDebugFigmaModel(const ViewServices &services, QObject *parent) : WidgetDebugFigmaModel(parent)
{
    attach(services);
}

void WidgetDebugFigmaModel::attach(const ViewServices &services)
{
    m_figma = services.figma();
    m_link = m_figma->getFigmaUrl();
}

bool WidgetDebugFigmaModel::overlayOn() const
{
    return m_figma->isFigmaEnabled();
}

void WidgetDebugFigmaModel::onLinkEdited(const QString &text)
{
    // Both values are coroutine parameters, so its frame owns them and loading can go on after
    // this model is destroyed.
    auto load = [](std::shared_ptr<ToolsFigma> figma, QString link) -> QCoro::Task<> {
        co_await figma->setFigmaUrl(std::move(link));
    };
    runDetached(load(m_figma, text), QStringLiteral("ToolsFigma.setFigmaUrl"));
}

void WidgetDebugFigmaModel::onOverlayChanged(bool value)
{
    m_figma->setFigmaEnabled(value);
    emit changed();
}
