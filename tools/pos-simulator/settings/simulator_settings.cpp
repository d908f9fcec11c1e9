/*
 * Builds the settings from environment variables and command-line options, and renders them as a
 * log line and a help text. One table pairs each option name with a function that parses and
 * stores its value; both sources go through it, so a value is checked the same way wherever it
 * comes from. The environment is applied first and the arguments after it, which is what lets an
 * argument win. A value that cannot be read ends the whole reading with a SettingsError instead of
 * falling back to a default. The log line and the help text are written by hand, so a new option
 * has to be added there as well as to the table.
 */
#include "settings/simulator_settings.h"

#include <QHash>

#include <functional>

namespace {

// An empty secret stays empty, so the log tells a missing secret from one that is set. The fixed
// three asterisks show neither its text nor its length.
QString masked(const QString &secret)
{
    return secret.isEmpty() ? QString() : QStringLiteral("***");
}

// Both limits are inclusive, and spaces around the number are ignored. Empty text, a fraction or a
// number too big for int already fails in toInt() and gets the same message as a number out of
// range. `key` is quoted as the caller passes it, so the message names the source the user wrote:
// --broker-port or POS_SIMULATOR_BROKER_PORT.
int readInt(const QString &key, const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        throw SettingsError(QStringLiteral("%1: expected a whole number from %2 to %3, got [%4]")
                                .arg(key)
                                .arg(minimum)
                                .arg(maximum)
                                .arg(text)
                                .toStdString());
    }
    return value;
}

// Case and surrounding spaces do not matter: " Yes " is true. Other words, and empty text too,
// throw instead of counting as false.
bool readBool(const QString &key, const QString &text)
{
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes")) {
        return true;
    }
    if (value == QLatin1String("0") || value == QLatin1String("false") || value == QLatin1String("no")) {
        return false;
    }
    throw SettingsError(QStringLiteral("%1: expected true or false, got [%2]").arg(key, text).toStdString());
}

using Setter = std::function<void(SimulatorSettings &, const QString &key, const QString &value)>;

// The table is built on the first call and not changed afterwards, so pointers to its elements
// stay valid. The key is passed to a setter for its error message only. Text options store the
// value exactly as given, spaces included. The limits of the two port options keep the cast to
// quint16 lossless.
const QList<QPair<QString, Setter>> &setters()
{
    static const QList<QPair<QString, Setter>> list = {
        {QStringLiteral("http-port"),
         [](SimulatorSettings &s, const QString &k, const QString &v) { s.httpPort = quint16(readInt(k, v, 0, 65535)); }},
        {QStringLiteral("state-dir"), [](SimulatorSettings &s, const QString &, const QString &v) { s.stateDir = v; }},
        {QStringLiteral("broker-host"), [](SimulatorSettings &s, const QString &, const QString &v) { s.brokerHost = v; }},
        {QStringLiteral("broker-port"),
         [](SimulatorSettings &s, const QString &k, const QString &v) { s.brokerPort = quint16(readInt(k, v, 1, 65535)); }},
        {QStringLiteral("broker-vhost"), [](SimulatorSettings &s, const QString &, const QString &v) { s.brokerVhost = v; }},
        {QStringLiteral("broker-user"), [](SimulatorSettings &s, const QString &, const QString &v) { s.brokerUser = v; }},
        {QStringLiteral("broker-password"),
         [](SimulatorSettings &s, const QString &, const QString &v) { s.brokerPassword = v; }},
        {QStringLiteral("auth-realm"), [](SimulatorSettings &s, const QString &, const QString &v) { s.authRealm = v; }},
        {QStringLiteral("auth-client-id"),
         [](SimulatorSettings &s, const QString &, const QString &v) { s.authClientId = v; }},
        {QStringLiteral("auth-user-name"),
         [](SimulatorSettings &s, const QString &, const QString &v) { s.authUserName = v; }},
        {QStringLiteral("service-password"),
         [](SimulatorSettings &s, const QString &, const QString &v) { s.servicePassword = v; }},
        {QStringLiteral("token-lifetime"),
         [](SimulatorSettings &s, const QString &k, const QString &v) {
             // At most a week, 604800 seconds.
             s.tokenLifetimeSeconds = readInt(k, v, 1, 7 * 24 * 3600);
         }},
        {QStringLiteral("session-timeout"),
         [](SimulatorSettings &s, const QString &k, const QString &v) {
             // A week again, but counted in minutes: 10080.
             s.sessionTimeoutMinutes = readInt(k, v, 1, 7 * 24 * 60);
         }},
        {QStringLiteral("settings-pin"), [](SimulatorSettings &s, const QString &, const QString &v) { s.settingsPin = v; }},
        {QStringLiteral("scenarios"), [](SimulatorSettings &s, const QString &, const QString &v) { s.scenarios = v; }},
        {QStringLiteral("speed"),
         [](SimulatorSettings &s, const QString &k, const QString &v) {
             bool ok = false;
             const double speed = v.trimmed().toDouble(&ok);
             // The form !(speed > 0) also refuses NaN, which speed <= 0 would let through because
             // comparisons with NaN are false. Infinity is stopped by the upper limit.
             if (!ok || !(speed > 0) || speed > 1000) {
                 throw SettingsError(
                     QStringLiteral("%1: expected a number above 0 and up to 1000, got [%2]").arg(k, v).toStdString());
             }
             s.speed = speed;
         }},
        {QStringLiteral("loop"), [](SimulatorSettings &s, const QString &k, const QString &v) { s.loop = readBool(k, v); }},
        {QStringLiteral("plugin-terminals"),
         [](SimulatorSettings &s, const QString &k, const QString &v) { s.pluginTerminals = readInt(k, v, 1, 1000); }},
    };
    return list;
}

// The name must match exactly, case included. The result points into the static table, so the
// caller must not delete it; null means there is no such option.
const Setter *setterFor(const QString &key)
{
    for (const auto &[name, setter] : setters()) {
        if (name == key) {
            return &setter;
        }
    }
    return nullptr;
}

// "http-port" becomes POS_SIMULATOR_HTTP_PORT. The key is copied first because replace() changes
// the string it is called on.
QString environmentName(const QString &key)
{
    return QStringLiteral("POS_SIMULATOR_") + QString(key).replace(QLatin1Char('-'), QLatin1Char('_')).toUpper();
}

} // namespace

// `arguments` must come without the program name, since anything that does not begin with "--" is
// refused. When an option is repeated, the last one wins.
SimulatorSettings SimulatorSettings::fromSources(const QStringList &arguments, const QProcessEnvironment &environment)
{
    SimulatorSettings settings;
    for (const auto &[key, setter] : setters()) {
        const QString name = environmentName(key);
        // A variable that is set but empty still counts: it clears a text option and makes a
        // number or a switch throw. A bad variable throws even when an argument would have
        // replaced it.
        if (environment.contains(name)) {
            setter(settings, name, environment.value(name));
        }
    }
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("--"))) {
            throw SettingsError(QStringLiteral("unexpected argument [%1]").arg(argument).toStdString());
        }
        // The first '=' splits the argument, so the value may contain more of them. In "--speed=2"
        // it is at index 7: the key is the 5 characters from index 2, the value starts at index 8.
        // Without '=', the length -1 takes everything after the dashes.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString key = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const Setter *setter = setterFor(key);
        if (!setter) {
            throw SettingsError(QStringLiteral("unknown option [--%1]").arg(key).toStdString());
        }
        // Only "loop" may stand without a value, and then means true. "--loop=" is different: its
        // empty value goes to the setter and throws.
        if (equals < 0) {
            if (key != QLatin1String("loop")) {
                throw SettingsError(QStringLiteral("--%1 needs a value: --%1=VALUE").arg(key).toStdString());
            }
            settings.loop = true;
            continue;
        }
        (*setter)(settings, QStringLiteral("--") + key, argument.mid(equals + 1));
    }
    return settings;
}

// Each arg() call fills the lowest-numbered places still open, so the calls must keep the order of
// the placeholders; the longest one fills %5 to %11 in a single pass. A new secret has to go
// through masked() like the three here.
QString SimulatorSettings::toLogText() const
{
    return QStringLiteral("httpPort[%1] stateDir[%2] broker[%3:%4 vhost %5 user %6 password %7] "
                          "auth[realm %8 client %9 user %10 password %11] tokenLifetime[%12 s] "
                          "sessionTimeout[%13 min] settingsPin[%14] scenarios[%15] speed[%16] loop[%17] pluginTerminals[%18]")
        .arg(httpPort)
        .arg(stateDir, brokerHost)
        .arg(brokerPort)
        .arg(brokerVhost, brokerUser, masked(brokerPassword), authRealm, authClientId, authUserName,
             masked(servicePassword))
        .arg(tokenLifetimeSeconds)
        .arg(sessionTimeoutMinutes)
        .arg(masked(settingsPin), scenarios)
        .arg(speed)
        .arg(loop ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(pluginTerminals);
}

// The defaults in brackets repeat the member initialisers of the class as plain text, so a default
// changed there must be changed here too.
QString SimulatorSettings::usage()
{
    return QStringLiteral(
        "usage: pos-simulator [--key=value ...]\n"
        "Every option can also be given as the environment variable POS_SIMULATOR_<KEY>\n"
        "(capitals, dashes as underscores). Everything listens on 127.0.0.1 only.\n"
        "\n"
        "  --http-port=N          port of the HTTP side (0: a free one; default 0)\n"
        "  --state-dir=DIR        write base_url and launch_payload.json into DIR once listening\n"
        "  --broker-host=HOST     broker the screen is sent to and the player publishes to (127.0.0.1)\n"
        "  --broker-port=N        its AMQP port (5672)\n"
        "  --broker-vhost=VHOST   its virtual host (/)\n"
        "  --broker-user=USER     its user\n"
        "  --broker-password=PW   its password (secret)\n"
        "  --auth-realm=REALM     realm of the token endpoint (master)\n"
        "  --auth-client-id=ID    accepted client id (services-cli)\n"
        "  --auth-user-name=NAME  accepted user name (guest-screen-app)\n"
        "  --service-password=PW  accepted password (secret; without it no token is issued)\n"
        "  --token-lifetime=S     seconds an access token lives (300)\n"
        "  --session-timeout=M    plugin session time-out in minutes, sent with connect (240)\n"
        "  --settings-pin=PIN     settings PIN sent with connect (secret; none by default)\n"
        "  --scenarios=PATH       folder with restaurant.json and *.scenario.json, or one scenario file\n"
        "  --speed=X              play scenarios X times faster (1)\n"
        "  --loop=true|false      start over after the last scenario (true)\n"
        "  --plugin-terminals=N   POS terminals the plugin runs on, one screen each (1); the payloads\n"
        "                         of all N are written as launch_payload_<n>.json when N > 1\n");
}
