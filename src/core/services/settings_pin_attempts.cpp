/*
 * Keeps the run of wrong PINs in the store and turns it into a wait through SettingsPinLockout.
 * The object caches nothing: remaining and recordFailure read the store at each call, so the wait
 * carries over to a new object on the same store. recordFailure writes the count and time that
 * remaining later compares with the current clock; clear ends the run.
 */
#include "core/services/settings_pin_attempts.h"

#include "support/logger/logger_extension.h"
#include "support/storage/stored_value_log.h"
#include "support/storage/tools_storage.h"
#include "support/time/clock.h"

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

SettingsPinAttempts::SettingsPinAttempts(std::shared_ptr<ToolsStorage> storage) : m_storage(std::move(storage)) {}

int SettingsPinAttempts::failures() const
{
    const std::optional<QString> stored = m_storage->getStringNullable(key(keyFailures));
    if (!stored || stored->isEmpty()) {
        return 0;
    }
    bool ok = false;
    const int count = stored->toInt(&ok);
    if (!ok || count < 0) {
        // A count that cannot be read closes input as long as the longest wait: guessing must
        // not start afresh by spoiling the store.
        logDroppedStoredValue(key(keyFailures), QStringLiteral("not a count"));
        // 5 + 32 = 37 wrong PINs. The doubling passes the 15-minute cap at the tenth (30 s × 32 =
        // 960 s), so this count gets the longest wait.
        return SettingsPinLockout::freeTries + 32;
    }
    return count;
}

std::optional<QDateTime> SettingsPinAttempts::lastFailureAt() const
{
    const std::optional<QString> stored = m_storage->getStringNullable(key(keyLastFailureAt));
    if (!stored) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 ms = stored->toLongLong(&ok);
    if (!ok) {
        logDroppedStoredValue(key(keyLastFailureAt), QStringLiteral("not a time"));
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

SettingsPinLockout::Duration SettingsPinAttempts::remaining() const
{
    // With six failures the delay is 60 s; 20 s after the last one, 40 s remain. Below five
    // failures the stored time is not read at all.
    const int count = failures();
    if (SettingsPinLockout::delayAfter(count) == SettingsPinLockout::Duration::zero()) {
        return SettingsPinLockout::Duration::zero();
    }
    const std::optional<QDateTime> last = lastFailureAt();
    // Without the time of the last wrong PIN the wait runs from now.
    const qint64 since = last ? last->msecsTo(Clock::current().now()) : 0;
    return SettingsPinLockout::remaining(count, SettingsPinLockout::Duration(since));
}

SettingsPinLockout::Duration SettingsPinAttempts::recordFailure()
{
    // After an unreadable count this stores 38, so the entry can be read again and the wait stays
    // at its longest.
    const int count = failures() + 1;
    m_storage->putString(key(keyFailures), QString::number(count));
    m_storage->putString(key(keyLastFailureAt), QString::number(Clock::current().now().toMSecsSinceEpoch()));
    const SettingsPinLockout::Duration delay = SettingsPinLockout::delayAfter(count);
    if (delay > SettingsPinLockout::Duration::zero()) {
        logE(QStringLiteral("Неверный пинкод настроек, подряд [%1]: ввод закрыт на [%2] сек")
                 .arg(count)
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
    } else {
        logI(QStringLiteral("Неверный пинкод настроек, подряд [%1]").arg(count));
    }
    return delay;
}

void SettingsPinAttempts::clear()
{
    // Testing the count is enough: recordFailure writes it before the time.
    if (m_storage->getStringNullable(key(keyFailures))) {
        m_storage->remove(key(keyFailures));
        m_storage->remove(key(keyLastFailureAt));
    }
}
