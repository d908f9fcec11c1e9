#pragma once

#include <QString>

#include <optional>

// Whether the link to the broker runs over TLS: the setting `broker_tls` is "auto" (the
// default: TLS when the connect answer names the AMQPS port, 5671), "on" or "off".
// `broker_ca_file` names a private CA's certificate; without one the system's CAs are trusted.
// A TLS link always checks the broker's certificate and name, and never falls back to plain.
struct BrokerTls {
    enum class Mode { Auto, On, Off };

    static constexpr int amqpsPort = 5671;
    // Debian's bundle of the system's CAs.
    static constexpr auto systemCaFile = "/etc/ssl/certs/ca-certificates.crt";

    Mode mode = Mode::Auto;
    QString caFile;

    // The setting's text; nothing when it is none of the three (empty counts as "auto").
    static std::optional<Mode> parse(const QString &text)
    {
        const QString value = text.trimmed().toLower();
        if (value.isEmpty() || value == QLatin1String("auto")) {
            return Mode::Auto;
        }
        if (value == QLatin1String("on")) {
            return Mode::On;
        }
        if (value == QLatin1String("off")) {
            return Mode::Off;
        }
        return std::nullopt;
    }

    static bool useTls(Mode mode, int port)
    {
        switch (mode) {
        case Mode::On:
            return true;
        case Mode::Off:
            return false;
        case Mode::Auto:
            return port == amqpsPort;
        }
        return false;
    }

    // The CA certificates a TLS link trusts.
    QString trustedCaFile() const { return caFile.isEmpty() ? QString::fromLatin1(systemCaFile) : caFile; }
};
