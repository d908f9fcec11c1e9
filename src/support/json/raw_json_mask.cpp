#include "support/json/raw_json_mask.h"

#include "support/json/json_serializable_model.h"

#include <QRegularExpression>

QString RawJsonMask::masked(const QString &text)
{
    // "key" : "value" or "key" : scalar
    static const QRegularExpression member(QStringLiteral(
        "\"((?:[^\"\\\\]|\\\\.)*)\"(\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"?|[^\\s,}\\]\"{\\[]+)"));
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    auto it = member.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        if (!JsonMask::isSecretKey(match.captured(1).toStdString())) {
            continue;
        }
        result += QStringView(text).mid(copied, match.capturedStart(3) - copied);
        result += QStringLiteral("\"***\"");
        copied = match.capturedEnd(3);
    }
    result += QStringView(text).mid(copied);
    return result;
}
