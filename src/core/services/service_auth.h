#pragma once

#include "core/models/auth_data/auth_data.h"
#include "support/rest/any_error.h"
#include "support/rest/outcome.h"
#include "support/utils/serial_queue.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AuthRestClient;
class Config;
class ProgressPresenter;
class ServicePayloads;
class ToolsStorage;

// The access token of the service account: obtained with the password grant, kept here and in
// storage, attached to backend requests and renewed when the backend answers 401. A lazy
// singleton of the registry.
class ServiceAuth {
public:
    static inline const QString keyStorageAuthData = QStringLiteral("ServiceAuth.keyStorageAuthData");

    // What the service works with, given when the registry builds it
    // (LinkRegistrations::authCollaborators). Reading the stored login needs only the store.
    struct Collaborators {
        std::shared_ptr<ToolsStorage> storage;
        // Forgotten with the login by `clearApp`.
        std::shared_ptr<ServicePayloads> payloads;
        std::shared_ptr<AuthRestClient> client;
        // The service account's password, realm and user name.
        std::shared_ptr<Config> config;
        // Where the progress overlay of a token request shows, when its caller asks for one;
        // asked for at the time, as the presenters are edges that a host may replace. Null: none.
        std::function<std::shared_ptr<ProgressPresenter>()> progress;
    };

    explicit ServiceAuth(Collaborators collaborators);

    // Reads the stored login data; a stored value that cannot be decoded reads as none.
    void init();
    // Keeps the data (or none) and stores it (or removes the stored key).
    void setAuthData(std::optional<AuthData> data);
    void clear();
    // Forgets the login and the connection payload.
    void clearApp();

    // True when the access token, or else the refresh token, is not empty.
    bool isContainsToken() const;
    const std::optional<AuthData> &authData() const { return m_authData; }
    // The current access token; nothing without data or when it is empty.
    std::optional<QString> accessToken() const;

    // Requests a new token; on success keeps and stores it. Shows no alert of its own; with
    // `withProgressDialog` the cancelable progress overlay is shown while it runs. A failure
    // tells how the request failed (`Outcome::requestFailure`).
    QCoro::Task<Outcome<AuthData>> getNewToken(bool withProgressDialog = false);

    // For a step of the terminal link: without login data (a refused renewal dropped them) a
    // new token is requested first, by the same password grant. Completes with nothing when
    // login data are held (or were just obtained), with the request's error otherwise.
    QCoro::Task<std::optional<AnyError>> ensureToken(QString operation);

    // Requests that failed with 401 wait here for their turn, so that requests failing together
    // renew the token once.
    const std::shared_ptr<SerialQueue> &renewalQueue() const { return m_renewalQueue; }

private:
    Collaborators m_collaborators;
    std::optional<AuthData> m_authData;
    std::shared_ptr<SerialQueue> m_renewalQueue = SerialQueue::create();
};
