#pragma once

#include "fake_payload_service.h"
#include "fake_terminal_backend.h"
#include "fake_token_endpoint.h"
#include "recording_error_reporter.h"
#include "recording_ui.h"

#include <QHash>

#include <memory>

class ConfigProduct;

// A clean world for the backend clients: the three fakes on loopback, the product settings
// pointing at them, an opened settings store, recording presenters and error reporter, and the
// services and REST clients registered as the application registers them. The terminal backend
// and the payload service accept the token the token endpoint issued last. Build it after the
// TestEnvironment, which owns the registry.
class BackendWorld {
public:
    static inline const QString kPassword = QStringLiteral("S3rv!ce+Pass/w0rd#");

    // `settings` replace single product settings ("" clears one).
    explicit BackendWorld(QHash<QString, QString> settings = {});
    ~BackendWorld();

    FakeTokenEndpoint token{kPassword};
    FakeTerminalBackend terminals;
    FakePayloadService payloads;

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::shared_ptr<RecordingFlushbarPresenter> flushbar = std::make_shared<RecordingFlushbarPresenter>();
    std::shared_ptr<RecordingProgressPresenter> progress = std::make_shared<RecordingProgressPresenter>();
    std::shared_ptr<RecordingErrorReporter> reporter = std::make_shared<RecordingErrorReporter>();

    // Product settings pointing at the fakes, with the service password.
    QHash<QString, QString> settings;

    // Obtains a first token through ServiceAuth (the way the home screen does).
    void login();

    // A port on loopback where nothing listens.
    static quint16 closedPort();
};
