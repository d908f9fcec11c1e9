/*
 * Sorts the command line in one pass: a known "--name=value" fills its field, and the rest goes to
 * payloadArguments in the order given. A repeated option overwrites the same field, so the later
 * value wins.
 */
#include "app/launch_options.h"

LaunchOptions LaunchOptions::parse(const QStringList &arguments)
{
    LaunchOptions options;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("--"))) {
            options.payloadArguments.append(argument);
            continue;
        }
        // Only the first "=" splits, so "--config=a=b" gives the value "a=b"; without one the
        // whole argument is the name and the value is empty.
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(eq < 0 ? argument.size() : eq);
        const QString value = eq < 0 ? QString() : argument.mid(eq + 1);
        if (name == QLatin1String("--config")) {
            options.configFile = value;
        } else if (name == QLatin1String("--windowed")) {
            options.windowed = true;
        } else if (name == QLatin1String("--screen")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // "--screen=1" is an index and "--screen=HDMI-1" fails toInt and becomes a name, while
            // "--screen=-1" and a blank value end in unknownOptions.
            if (ok && index >= 0) {
                options.screen = index;
            } else if (!ok && !value.trimmed().isEmpty()) {
                options.screenName = value;
            } else {
                options.unknownOptions.append(argument);
            }
        } else if (name == QLatin1String("--screenshots")) {
            options.screenshotDir = value;
        } else if (name == QLatin1String("--render-previews")) {
            options.previewDir = value;
        } else if (name == QLatin1String("--build-config")) {
            options.buildConfigFile = value;
        } else if (name == QLatin1String("--preview-samples")) {
            options.previewSamplesDir = value;
        } else {
            // Not one of ours: a piece of the payload that happens to start with "--" (the
            // payload comes split at its spaces), kept as it is.
            options.payloadArguments.append(argument);
        }
    }
    return options;
}
