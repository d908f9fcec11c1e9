#include "core/launch_options.h"

namespace {

// Where the JSON text of the launch payload stands after the pieces seen so far: inside an
// object or array, or inside a text.
class PayloadScanner {
public:
    bool isOpen() const { return m_depth > 0 || m_inText; }

    void add(const QString &piece)
    {
        if (m_started) {
            feed(QLatin1Char(' ')); // the blank the launcher split at
        }
        m_started = true;
        for (const QChar c : piece) {
            feed(c);
        }
    }

private:
    void feed(QChar c)
    {
        if (m_inText) {
            if (m_escaped) {
                m_escaped = false;
            } else if (c == QLatin1Char('\\')) {
                m_escaped = true;
            } else if (c == QLatin1Char('"')) {
                m_inText = false;
            }
            return;
        }
        if (c == QLatin1Char('"')) {
            m_inText = true;
        } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++m_depth;
        } else if ((c == QLatin1Char('}') || c == QLatin1Char(']')) && m_depth > 0) {
            --m_depth;
        }
    }

    int m_depth = 0;
    bool m_inText = false;
    bool m_escaped = false;
    bool m_started = false;
};

// An option that needs a value: "--name=VALUE" with a value that is not blank.
bool takeValue(const QString &argument, qsizetype eq, QString &into)
{
    if (eq < 0 || argument.mid(eq + 1).trimmed().isEmpty()) {
        return false;
    }
    into = argument.mid(eq + 1);
    return true;
}

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList &arguments)
{
    LaunchOptions options;
    PayloadScanner payload;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("--"))) {
            options.payloadArguments.append(argument);
            payload.add(argument);
            continue;
        }
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(eq < 0 ? argument.size() : eq);
        bool ok = true;
        if (name == QLatin1String("--config")) {
            ok = takeValue(argument, eq, options.configFile);
        } else if (name == QLatin1String("--windowed")) {
            options.windowed = true;
            ok = eq < 0;
        } else if (name == QLatin1String("--screen")) {
            // An index (--screen=1) or an output name (--screen=HDMI-1), which stays right
            // after the monitor is plugged in again.
            const QString value = eq < 0 ? QString() : argument.mid(eq + 1);
            const int index = value.toInt(&ok);
            if (eq >= 0 && ok && index >= 0) {
                options.screen = index;
            } else if (eq >= 0 && !ok && !value.trimmed().isEmpty()) {
                options.screenName = value;
                ok = true;
            } else {
                ok = false;
            }
        } else if (name == QLatin1String("--screenshots")) {
            ok = takeValue(argument, eq, options.screenshotDir);
        } else if (name == QLatin1String("--render-previews")) {
            // The previews report a missing folder themselves.
            options.previewDir = eq < 0 ? QString() : argument.mid(eq + 1);
        } else if (name == QLatin1String("--check-design")) {
            options.checkDesign = true;
            ok = eq < 0;
        } else if (name == QLatin1String("--build-config")) {
            ok = takeValue(argument, eq, options.buildConfigFile);
        } else if (name == QLatin1String("--preview-samples")) {
            ok = takeValue(argument, eq, options.previewSamplesDir);
        } else if (name == QLatin1String("--help")) {
            options.help = true;
        } else if (name == QLatin1String("--version")) {
            options.version = true;
        } else if (payload.isOpen()) {
            // Not one of ours, inside the payload's JSON: a piece of it that happens to start
            // with "--", kept as it is.
            options.payloadArguments.append(argument);
            payload.add(argument);
        } else {
            ok = false;
        }
        if (!ok) {
            options.unknownOptions.append(argument);
        }
    }
    return options;
}

QString LaunchOptions::usage()
{
    return QStringLiteral(
        "Usage: guest-screen [OPTION]... [PAYLOAD]\n"
        "The guest's view of the order, on the POS's second monitor.\n"
        "\n"
        "PAYLOAD is the connection payload (a JSON object) the POS plugin passes; its pieces may\n"
        "come split at blanks. Without one, the screen asks for a connection code.\n"
        "\n"
        "Options:\n"
        "  --config=FILE            read the settings from FILE (default: $GUEST_SCREEN_CONFIG,\n"
        "                           else ~/.config/guest-screen.conf)\n"
        "  --windowed               a normal window instead of full screen\n"
        "  --screen=N|NAME          show on monitor N, or on the output NAME (HDMI-1); default:\n"
        "                           the first monitor that is not the primary\n"
        "  --screenshots=DIR        write a picture of the window to DIR at each change of screen\n"
        "  --render-previews=DIR    draw the design previews into DIR and exit\n"
        "  --check-design           check every text the previews draw (clipped, overlapping,\n"
        "                           outside, contrast), report the findings and exit: 0 none,\n"
        "                           1 findings, 2 input that does not read\n"
        "  --build-config=FILE      the build configuration the previews draw\n"
        "  --preview-samples=DIR    the samples the previews draw\n"
        "  --help                   print this text and exit\n"
        "  --version                print the version and exit\n"
        "\n"
        "Exit status: 0 ended as asked, 1 start-up failed, 2 a bad command line or settings file,\n"
        "3 another copy already runs on the data folder, 4 no display to show on.\n");
}

QString LaunchOptions::versionText()
{
    return QStringLiteral("guest-screen " GUEST_SCREEN_VERSION);
}
