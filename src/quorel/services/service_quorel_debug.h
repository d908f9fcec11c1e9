#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class SlowRequestSimulation;
class ToolsStorage;

// The persistent switches of the debug settings screen: the debug switch (with the lock that
// keeps it off until start-up has set it), the standard design, file logging and the
// slow-request simulation. The simulation itself is off at every start and follows the stored
// values only once one of them changes.
class ServiceQuorelDebug : public QObject {
    Q_OBJECT

public:
    static inline const QString keyDebugEnabled = QStringLiteral("ServiceQuorelDebug.keyDebugEnabled");
    static inline const QString keyUseDefaultConfig = QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig");
    // These keep the owner word "ServiceDebug" of the store's earlier releases.
    static inline const QString keyCachedLogsInFile = QStringLiteral("ServiceDebug.keyCachedLogsInFile");
    static inline const QString keySlowRequests = QStringLiteral("ServiceDebug.keySlowRequests");
    static inline const QString keySlowRequestsUrl = QStringLiteral("ServiceDebug.keySlowRequestsUrl");
    static inline const QString keySlowRequestsMs = QStringLiteral("ServiceDebug.keySlowRequestsMs");

    // The logger update of the logging pipeline: file output on or off.
    using LoggerUpdate = std::function<QCoro::Task<>(bool writeToFile)>;

    ServiceQuorelDebug(std::shared_ptr<ToolsStorage> storage, std::shared_ptr<SlowRequestSimulation> slowRequests,
                       LoggerUpdate updateLogger);

    // Off while the lock is set, whatever is stored.
    bool isDebugEnabled() const;
    // Stores the switch; the first call (start-up's) also clears the lock.
    void setDebugEnabled(bool value);
    bool isLocked() const { return m_locked; }

    bool isUseDefaultConfig() const;
    void setUseDefaultConfig(bool value);

    bool isSavedLogsInFile() const;
    // Stores the opposite of the current value and switches the log file output to it.
    QCoro::Task<> switchSavedLogsInFile();
    // Switches the log file output to the stored value (after start-up's first frame).
    QCoro::Task<> applySavedLogsInFile();

    bool isSlowRequests() const;
    void setSlowRequests(bool value);
    QString getSlowRequestsUrl() const;
    void setSlowRequestsUrl(const QString &text);
    QString getSlowRequestsMs() const;
    void setSlowRequestsMs(const QString &text);
    // Applies the three stored values to the request layer's simulation.
    void updateSlowRequests();

signals:
    // The debug switch (as isDebugEnabled() reads it) may have changed.
    void debugEnabledChanged();

private:
    std::shared_ptr<ToolsStorage> m_storage;
    std::shared_ptr<SlowRequestSimulation> m_slowRequests;
    LoggerUpdate m_updateLogger;
    bool m_locked = true;
};
