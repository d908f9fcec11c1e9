#pragma once

#include "views/view_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class ServiceQuorelDebug;

// The debug settings page for service staff: the log viewer; the preset and theme switches;
// the build configuration from a configuration server and back to the built-in one; the design
// overlay; the slow-request simulation; file logging; the debug icon; and resetting the sign-in
// data. The page's view model; lives as long as its route. Its fields are filled once, when it
// is created.
class ScreenDebugState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by ScreenDebugState::show")

    // The page's labels by name ("logs", "config", "useDefaultConfig", …).
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // One pill per choice: {label, selected}.
    Q_PROPERTY(QString currentPresetText READ currentPresetText NOTIFY changed)
    Q_PROPERTY(QVariantList presetButtons READ presetButtons NOTIFY changed)
    Q_PROPERTY(QString currentThemeText READ currentThemeText NOTIFY changed)
    Q_PROPERTY(QVariantList themeButtons READ themeButtons NOTIFY changed)
    Q_PROPERTY(bool useDefaultConfig READ useDefaultConfig NOTIFY changed)
    // The URL and Secret fields and the load button, while the standard design is off.
    Q_PROPERTY(bool showConfigSource READ showConfigSource NOTIFY changed)
    // While a configuration from the server is in force (and the asset was read).
    Q_PROPERTY(bool showBuiltInConfig READ showBuiltInConfig NOTIFY changed)
    Q_PROPERTY(QString configUrl READ configUrl WRITE setConfigUrl NOTIFY configFieldsChanged)
    Q_PROPERTY(QString configSecret READ configSecret WRITE setConfigSecret NOTIFY configFieldsChanged)
    Q_PROPERTY(bool slowRequests READ slowRequests NOTIFY changed)
    Q_PROPERTY(QString slowRequestsUrl READ slowRequestsUrl CONSTANT)
    Q_PROPERTY(QString slowRequestsMs READ slowRequestsMs CONSTANT)
    Q_PROPERTY(bool savedLogsInFile READ savedLogsInFile NOTIFY changed)
    Q_PROPERTY(bool debugIcon READ debugIcon NOTIFY changed)

public:
    static constexpr auto routeName = "debug";
    static QUrl viewSource();

    // Pushes the page over the current one; completes when it closes.
    static QCoro::Task<> show(ViewServices services);

    // `closeApplication`: what "use the built-in configuration" ends with.
    ScreenDebugState(const ViewServices &services, std::function<void()> closeApplication, QObject *parent = nullptr);

    static QVariantMap texts();
    QString currentPresetText() const;
    QVariantList presetButtons() const;
    QString currentThemeText() const;
    QVariantList themeButtons() const;
    bool useDefaultConfig() const;
    bool showConfigSource() const { return !useDefaultConfig(); }
    bool showBuiltInConfig() const;
    QString configUrl() const { return m_configUrl; }
    void setConfigUrl(const QString &text);
    QString configSecret() const { return m_configSecret; }
    void setConfigSecret(const QString &text);
    bool slowRequests() const;
    QString slowRequestsUrl() const { return m_slowRequestsUrl; }
    QString slowRequestsMs() const { return m_slowRequestsMs; }
    bool savedLogsInFile() const;
    bool debugIcon() const;

    Q_INVOKABLE void onLogsTap();
    // Index into the pills: Default (no override), then the presets or themes.
    Q_INVOKABLE void onPresetTap(int index);
    Q_INVOKABLE void onThemeTap(int index);
    Q_INVOKABLE void onUseDefaultConfigChanged(bool value);
    Q_INVOKABLE void onLoadConfigTap();
    Q_INVOKABLE void onBuiltInConfigTap();
    Q_INVOKABLE void onSlowRequestsChanged(bool value);
    Q_INVOKABLE void onSlowRequestsUrlEdited(const QString &text);
    Q_INVOKABLE void onSlowRequestsMsEdited(const QString &text);
    Q_INVOKABLE void onSavedLogsInFileChanged();
    Q_INVOKABLE void onDebugIconChanged(bool value);
    Q_INVOKABLE void onResetTap();

    // The two flows, awaited by tests.
    QCoro::Task<> loadBuildConfig();
    QCoro::Task<> useBuiltInConfig();

signals:
    void changed();
    void configFieldsChanged();

private:
    ViewServices m_services;
    std::shared_ptr<ServiceQuorelDebug> m_debug;
    std::function<void()> m_closeApplication;
    QString m_configUrl;
    QString m_configSecret;
    QString m_slowRequestsUrl;
    QString m_slowRequestsMs;
};
