/*
 * Fills in the version and build number in init() and refuses to give them out before that. The
 * set version marks init() as done, so both getters test it.
 */
#include "support/wrappers/wrapper_package_info.h"

#include <stdexcept>

QCoro::Task<> WrapperPackageInfo::init()
{
    m_version = QStringLiteral(GUEST_SCREEN_VERSION);
    // A build number given at run time (packaging scripts) wins over the one built in.
    const QString fromEnvironment = qEnvironmentVariable("GUEST_SCREEN_BUILD_NUMBER");
    m_buildNumber = fromEnvironment.isEmpty() ? QStringLiteral(GUEST_SCREEN_BUILD_NUMBER) : fromEnvironment;
    co_return;
}

QString WrapperPackageInfo::getVersion() const
{
    // The build number has no unset state of its own, so its getter checks m_version too.
    if (!m_version) {
        throw std::logic_error("WrapperPackageInfo used before init");
    }
    return *m_version;
}

QString WrapperPackageInfo::getBuildNumber() const
{
    if (!m_version) {
        throw std::logic_error("WrapperPackageInfo used before init");
    }
    return m_buildNumber;
}

QString WrapperPackageInfo::versionLabel(const QString &version, const QString &buildNumber)
{
    const QString build = buildNumber.trimmed();
    // "1.2" with " 5 " gives "1.2.5"; a blank build number leaves "1.2".
    return build.isEmpty() ? version : version + QLatin1Char('.') + build;
}
