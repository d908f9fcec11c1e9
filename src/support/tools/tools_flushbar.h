#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class FlushbarPresenter;

// The message bar at the top of the screen: a notification in the error or message colour of
// AppSupport, its text centred, shown for 7 seconds. Shown through the presenter its
// registration hands in, asked for at each message (a world may replace the presenter).
class ToolsFlushbar {
public:
    using PresenterSource = std::function<std::shared_ptr<FlushbarPresenter>()>;

    explicit ToolsFlushbar(PresenterSource presenter, Qt::Alignment textAlignment = Qt::AlignCenter,
                           std::chrono::milliseconds duration = std::chrono::seconds(7));

    void showError(const QString &text);
    void showMessage(const QString &text);
    void show(const QString &text, const QColor &color);

    Qt::Alignment textAlignment() const { return m_textAlignment; }
    std::chrono::milliseconds duration() const { return m_duration; }

private:
    PresenterSource m_presenter;
    Qt::Alignment m_textAlignment;
    std::chrono::milliseconds m_duration;
};
