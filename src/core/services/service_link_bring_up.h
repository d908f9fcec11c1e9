#pragma once

#include "support/rest/any_error.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ServiceAuth;
class ServicePayloads;
class ServiceTerminals;

// Brings the terminal link up once, as the home screen's check after its first frame does:
// without a stored connection payload nothing is tried (the manual connect dialog carries the
// connection on); otherwise a token is fetched when there is none, then this screen connects
// (which starts the broker listener) and subscribes. The first failing step ends the run;
// what to show for it is the caller's business.
//
// A registry service. Its steps are the link services' calls, handed over when the registry
// builds it:
//
//     const LinkBringUpResult result = co_await bringUp->run([page] { return !page.isNull(); });
class ServiceLinkBringUp {
public:
    // How a run ended.
    struct Result {
        enum class Stage {
            // Connected and subscribed.
            Done,
            // No connection payload is stored: nothing was tried.
            NoPayload,
            // A new token could not be had.
            TokenFailed,
            // The caller no longer wanted the link after the token came.
            Abandoned,
            // The connect (or the broker listener it starts) failed.
            ConnectFailed,
            // The subscribe failed; the subscription check retries it.
            SubscribeFailed,
        };
        Stage stage = Stage::Done;
        // The failure of TokenFailed, ConnectFailed and SubscribeFailed.
        std::optional<AnyError> error;
    };

    // The calls a run makes, in their order. Each task completes with nothing on success and
    // with the error otherwise.
    struct Steps {
        std::function<bool()> hasPayload;
        std::function<bool()> hasToken;
        // Fetches a new token with the progress overlay.
        std::function<QCoro::Task<std::optional<AnyError>>()> fetchToken;
        // Connects with the progress overlay, without the request framework's own alerts.
        std::function<QCoro::Task<std::optional<AnyError>>()> connect;
        // Subscribes without the request framework's own alerts.
        std::function<QCoro::Task<std::optional<AnyError>>()> subscribe;

        // The steps of the link services.
        static Steps of(std::shared_ptr<ServicePayloads> payloads, std::shared_ptr<ServiceAuth> auth,
                        std::shared_ptr<ServiceTerminals> terminals);
        // A link that is up as far as the home screen can tell, and reaches nothing (the
        // previews, the views' tests).
        static Steps offline();
    };

    explicit ServiceLinkBringUp(Steps steps);

    // Runs the steps. `stillWanted` is asked once the token came; when it says no the run ends
    // there (Abandoned).
    QCoro::Task<Result> run(std::function<bool()> stillWanted = {});

private:
    Steps m_steps;
};

using LinkBringUpResult = ServiceLinkBringUp::Result;
