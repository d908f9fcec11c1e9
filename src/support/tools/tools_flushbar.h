#pragma once

#include <QColor>
#include <QString>

#include <chrono>

// The message bar at the top of the screen: a notification in the error or message colour of
// AppSupport, its text centred, shown for 7 seconds. Shown through the registered
// FlushbarPresenter.
class ToolsFlushbar {
public:
    explicit ToolsFlushbar(Qt::Alignment textAlignment = Qt::AlignCenter,
                           std::chrono::milliseconds duration = std::chrono::seconds(7));

    void showError(const QString &text);
    void showMessage(const QString &text);
    void show(const QString &text, const QColor &color);

    Qt::Alignment textAlignment() const { return m_textAlignment; }
    std::chrono::milliseconds duration() const { return m_duration; }

private:
    Qt::Alignment m_textAlignment;
    std::chrono::milliseconds m_duration;
};
