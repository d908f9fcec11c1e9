#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ToolsEventBus;
class ToolsStorage;

// The design overlay tool's state: the link of a Figma frame, its image fetched as PNG through
// the Figma REST API, the last load's error, and the overlay switch. A registry singleton;
// every change posts EventFigmaUpdate. The access token is a setting and is never logged.
class ToolsFigma {
public:
    static inline const QString figmaUrlKey = QStringLiteral("ToolsFigma.figmaUrlKey");
    static inline const QString figmaEnabledKey = QStringLiteral("ToolsFigma.figmaEnabledKey");

    ToolsFigma(std::shared_ptr<ToolsStorage> storage, std::shared_ptr<ToolsEventBus> eventBus);

    // Takes the access token and the Figma REST API's base address (start-up passes the
    // settings' values).
    void init(QString figmaToken, QString apiBaseUrl);

    QString getFigmaUrl() const;
    bool isFigmaEnabled() const;
    void setFigmaEnabled(bool value);

    // Stores the link and loads its image; only the load of the latest link changes the state.
    // The image, or nothing when the load failed or a later link took over.
    QCoro::Task<std::optional<QByteArray>> setFigmaUrl(QString link);
    // The PNG of the frame `link` points at. Throws FigmaError.
    QCoro::Task<QByteArray> loadFromUrl(QString link);

    const QString &figmaUrl() const { return m_figmaUrl; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QByteArray> &image() const { return m_image; }
    const std::optional<QString> &error() const { return m_error; }
    bool hasToken() const { return !m_figmaToken.isEmpty(); }

private:
    void notify();

    std::shared_ptr<ToolsStorage> m_storage;
    std::shared_ptr<ToolsEventBus> m_eventBus;
    QString m_apiBaseUrl;
    QString m_figmaUrl;
    QString m_figmaToken;
    bool m_isLoading = false;
    std::optional<QByteArray> m_image;
    std::optional<QString> m_error;
};
