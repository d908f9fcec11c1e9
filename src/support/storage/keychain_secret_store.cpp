/*
 * Wraps each keychain operation in a coroutine that follows the same path: create a job, start it,
 * wait for it through finished(), copy the outcome, then release the job. Failures and time-outs
 * are reported as false or an empty optional, not as exceptions.
 */
#include "support/storage/keychain_secret_store.h"

#include "support/time/timer.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Waits for a job to finish; a keychain that does not answer within the limit counts as absent.
QCoro::Task<bool> finished(QKeychain::Job *job)
{
    // The awaited result is empty when the five seconds pass before the signal arrives.
    const auto result = co_await qCoro(job, &QKeychain::Job::finished, 5s);
    co_return result.has_value();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<bool> KeychainSecretStore::probe()
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    // Jobs delete themselves after finishing by default; here error() is still read after the
    // wait, so this method keeps the job and releases it with deleteLater().
    job->setAutoDelete(false);
    // Without this fallback the answer reflects the keychain itself, not a plain-text substitute.
    job->setInsecureFallback(false);
    job->setKey(QStringLiteral("probe"));
    job->start();
    const bool done = co_await finished(job);
    const auto error = job->error();
    job->deleteLater();
    // A missing "probe" entry is as good as a found one: both mean that the service answered.
    co_return done && (error == QKeychain::NoError || error == QKeychain::EntryNotFound);
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    const bool done = co_await finished(job);
    std::optional<QString> value;
    // A missing entry, an error and a time-out all give the same empty result.
    if (done && job->error() == QKeychain::NoError) {
        value = job->textData();
    }
    job->deleteLater();
    co_return value;
}

QCoro::Task<bool> KeychainSecretStore::write(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    const bool done = co_await finished(job);
    const bool ok = done && job->error() == QKeychain::NoError;
    job->deleteLater();
    co_return ok;
}

QCoro::Task<bool> KeychainSecretStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    const bool done = co_await finished(job);
    // Removing a key that does not exist counts as success, since the key is absent afterwards
    // either way.
    const bool ok = done && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
    job->deleteLater();
    co_return ok;
}
