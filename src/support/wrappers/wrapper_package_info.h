#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The package's version and build number, read once by init.
class WrapperPackageInfo {
public:
    QCoro::Task<> init();
    bool isInitialized() const { return m_version.has_value(); }

    // Must not be called before init has completed.
    QString getVersion() const;
    QString getBuildNumber() const;

    // "<version>" or "<version>.<build number>" when the trimmed build number is not empty.
    static QString versionLabel(const QString &version, const QString &buildNumber);
    QString versionLabel() const { return versionLabel(getVersion(), getBuildNumber()); }

private:
    std::optional<QString> m_version;
    QString m_buildNumber;
};
