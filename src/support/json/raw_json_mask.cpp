#include "support/json/raw_json_mask.h"

#include "support/json/json_serializable_model.h"

#include <QRegularExpression>

namespace {

// False when `text` holds no masked key anywhere: each key that JsonMask::isMaskedKey accepts
// contains one of these marks (keep the two in step), so a text without any has nothing to mask.
bool mayHoldSecretKey(QStringView text)
{
    static constexpr QLatin1String marks[] = {QLatin1String("password"), QLatin1String("settings_pin"),
                                              QLatin1String("_token"),   QLatin1String("api_key"),
                                              QLatin1String("app_metrica_key"), QLatin1String("_secret"),
                                              QLatin1String("surname"), QLatin1String("phoneNumber"),
                                              QLatin1String("cardNumber")};
    for (const QLatin1String mark : marks) {
        if (text.contains(mark)) {
            return true;
        }
    }
    return false;
}

} // namespace

QString RawJsonMask::masked(const QString &text)
{
    // Most bodies hold no secret: they are shown as they are, without the match below (a
    // third of the cost of taking a message).
    if (!mayHoldSecretKey(text)) {
        return text;
    }
    // "key" : "value" or "key" : scalar
    static const QRegularExpression member(QStringLiteral(
        "\"((?:[^\"\\\\]|\\\\.)*)\"(\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"?|[^\\s,}\\]\"{\\[]+)"));
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    auto it = member.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        if (!JsonMask::isMaskedKey(match.captured(1).toStdString())) {
            continue;
        }
        result += QStringView(text).mid(copied, match.capturedStart(3) - copied);
        result += QStringLiteral("\"***\"");
        copied = match.capturedEnd(3);
    }
    result += QStringView(text).mid(copied);
    return result;
}
