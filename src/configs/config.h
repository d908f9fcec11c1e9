#pragma once

#include <QList>
#include <QString>

// The product configuration: constants of the product and the settings of this installation.
// Registered under this type before anything else; code reads it through the registry.
class Config {
public:
    virtual ~Config() = default;

    // Backend addresses.
    virtual QString authBaseUrl() const = 0;
    virtual QString terminalsBaseUrl() const = 0;
    virtual QString payloadsBaseUrl() const = 0;

    // Service account for the access token (password grant).
    virtual QString authRealm() const = 0;
    virtual QString authClientId() const = 0;
    virtual QString authUserName() const = 0;
    virtual QString servicePassword() const = 0;

    // Component key of this application at the terminal-plugin backend and in broker messages.
    virtual QString componentKey() const = 0;
    // Language of texts and design overrides.
    virtual QString languageCode() const = 0;
    // Brand slug; empty: this product has none.
    virtual QString brandSlug() const = 0;
    virtual QString currencySign() const = 0;
    virtual bool cameraDetectionEnabled() const = 0;
    virtual bool remoteLogShippingEnabled() const = 0;

    // Remote log shipping.
    virtual QString lokiBaseUrl() const = 0;
    virtual QString lokiUser() const = 0;
    virtual QString lokiPassword() const = 0;

    // Error reporting; empty: off.
    virtual QString sentryDsn() const = 0;

    // Settings PIN used when the backend gives none.
    virtual QString defaultSettingsPin() const = 0;

    // Debug configuration server.
    virtual QString debugConfigUrl() const = 0;
    virtual QString debugConfigSecret() const = 0;

    // Port of the health pages on 127.0.0.1; 0: off.
    virtual quint16 healthPort() const = 0;

    // What reading the settings found, for the start-up log: the settings file in use, and
    // settings that cannot be used and why. An error note is logged at error level.
    struct Note {
        bool error = false;
        QString text;
    };
    virtual QList<Note> startNotes() const { return {}; }

    // Design overlay tool.
    virtual QString figmaApiBaseUrl() const = 0;
    virtual QString figmaToken() const = 0;

    // The broker link's TLS: "auto" (or empty), "on" or "off"; and a private CA's certificate
    // file (empty: the system's CAs).
    virtual QString brokerTls() const = 0;
    virtual QString brokerCaFile() const = 0;

    // Plain http:// to hosts that are not loopback addresses, for a lab; off: refused.
    virtual bool allowInsecureHttp() const = 0;
};
