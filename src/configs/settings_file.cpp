/*
 * Turns a settings file into a map: read() loads the bytes, parse() goes through the lines and
 * valueOf() removes quotes. Lines without a usable key are skipped silently; only a missing or
 * unopenable file gives an error.
 */
#include "configs/settings_file.h"

#include <QFile>
#include <QStringDecoder>

SettingsFile::Result SettingsFile::read(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        return {{}, QStringLiteral("no such file")};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, file.errorString()};
    }
    return {parse(file.readAll()), {}};
}

QHash<QString, QString> SettingsFile::parse(const QByteArray &content)
{
    QHash<QString, QString> values;
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(content);
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // A byte order mark left in place would become part of the first key.
        if (line.startsWith(QChar(0xFEFF))) {
            line = line.mid(1).trimmed();
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('['))) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // 0 means an empty key, -1 no "=" at all.
        if (eq <= 0) {
            continue;
        }
        // The first "=" divides, so "a=b=c" gives "b=c"; a repeated key keeps its last value.
        values.insert(line.left(eq).trimmed(), valueOf(line.mid(eq + 1).trimmed()));
    }
    return values;
}

QString SettingsFile::valueOf(const QString &written)
{
    // The size test stops a lone quote from counting as both opening and closing.
    if (written.size() < 2 || !written.startsWith(QLatin1Char('"')) || !written.endsWith(QLatin1Char('"'))) {
        return written;
    }
    QString value;
    const QString inner = written.mid(1, written.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // Before any other character the backslash stays.
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size()
            && (inner[i + 1] == QLatin1Char('"') || inner[i + 1] == QLatin1Char('\\'))) {
            ++i;
        }
        value += inner[i];
    }
    return value;
}
