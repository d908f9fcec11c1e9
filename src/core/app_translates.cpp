/*
 * Turns a text key into the string on screen, and a count into the word form that goes with it.
 * Key values double as row numbers of one built-in table, whose names are the lookup keys in the
 * two outer layers. toString() asks those layers again at each call and keeps nothing, so a
 * configuration loaded later shows at the next call. pluralBonus() resolves its texts the same way
 * before plural() chooses among them.
 */
#include "core/app_translates.h"

#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/translate/translate.h"
#include "support/di/current.h"

#include <array>
#include <cmath>

namespace {

// One row of the built-in table. Rows stand in the order of AppTranslates::Key, since name() and
// defaultText() index the table by key; a row out of place gives a key another key's name and
// text.
struct Entry {
    const char *name;
    const char16_t *text;
};

// Line break U+000A, line separator U+2028 and no-break space U+00A0 are part of the texts.
constexpr std::array<Entry, AppTranslates::KeyCount> kEntries = {{
    {"alertAccept", u"Понятно"},
    {"alertError", u"Ошибка"},
    {"alertRepeat", u"Повторить"},
    {"authErrorTitle", u"Не удалось войти в аккаунт"},
    {"buttonCancel", u"Отмена"},
    {"connectConfirmAccept", u"Да, подключить"},
    {"connectConfirmMessage", u"Вы хотите подключить терминал в\u00A0ресторане %s?"},
    {"connectConfirmTitle", u"Подключение"},
    {"connectSuccessAction", u"Отвязать терминал"},
    {"connectSuccessMessage", u"Терминал №%s\u2028в ресторане %s"},
    {"connectSuccessTitle", u"Вы подключены\nк\u00A0терминалу"},
    {"dialogConnectButton", u"Принять"},
    {"dialogConnectErrorCode", u"Неверный код"},
    {"dialogConnectFieldHint", u"Код"},
    {"dialogConnectMessage", u"Введите код, либо воспользуйтесь\nсканером QR\u2013кода"},
    {"dialogConnectTitle", u"Подключить\u2028терминал"},
    {"dialogPaymentMessage", u"Пожалуйста, оплатите заказ"},
    {"dialogPaymentSuccessMessageAnonym", u"Спасибо за заказ!"},
    {"dialogPaymentSuccessMessageClientName", u"%s, вам начислено"},
    {"dialogPaymentSuccessTitle", u"Заказ оплачен"},
    {"dialogPaymentTitle", u"Оплата заказа"},
    {"disconnectAccept", u"Да, отключить"},
    {"disconnectMessage", u"Вы хотите отключить терминал в ресторане %s"},
    {"disconnectTitle", u"Подключение"},
    {"errorConnection", u"Не удалось подключиться к интернету"},
    {"errorUnknown", u"Что-то пошло не так"},
    {"orderFutureBonuses", u"Начислится баллов"},
    {"orderFutureBonusesAnonym", u"Вы могли бы накопить"},
    {"orderModifiersTitle", u"Добавки"},
    {"orderPromotions", u"Акций сработало"},
    {"orderSummaryDiscount", u"Скидка по акциям"},
    {"orderSummaryName", u"Сумма заказа"},
    {"orderSummaryPoints", u"Спишется баллов"},
    {"orderSummaryTotal", u"Итого"},
    {"orderTitle", u"Заказ"},
    {"pluralBonusZero", u"Баллов"},
    {"pluralBonusOne", u"Балл"},
    {"pluralBonusTwo", u"Балла"},
    {"pluralBonusFew", u"Балла"},
    {"pluralBonusMany", u"Баллов"},
    {"pluralBonusOther", u"Баллов"},
    {"profileGreeting", u"Привет,"},
    {"recommendationsTitle", u"Рекомендуем\nпопробовать"},
    {"settingsPinAction", u"Принять"},
    {"settingsPinErrorCode", u"Неверный код"},
    {"settingsPinLocked", u"Повторите через %s"},
    {"settingsPinTitle", u"Введите пинкод"},
}};

} // namespace

QString AppTranslates::name(Key key)
{
    // KeyCount, the result of a failed fromName(), is no row and gives a null string.
    return key < KeyCount ? QString::fromLatin1(kEntries[key].name) : QString();
}

QString AppTranslates::defaultText(Key key)
{
    return key < KeyCount ? QString::fromUtf16(kEntries[key].text) : QString();
}

AppTranslates::Key AppTranslates::fromName(const QString &name)
{
    // A linear scan with exact, case-sensitive comparison; the row number found is the key.
    for (int i = 0; i < KeyCount; ++i) {
        if (name == QLatin1String(kEntries[i].name)) {
            return Key(i);
        }
    }
    return KeyCount;
}

QString AppTranslates::toString(Key key)
{
    const QString keyName = name(key);
    // Without a build configuration (none loaded yet, or it could not be read) the other two
    // layers still answer.
    if (const auto buildConfig = Current<ServiceQuorelBuildConfig>::get()) {
        if (buildConfig->hasBuildConfig()) {
            const auto text = buildConfig->getBuildConfig().getTranslate(keyName);
            if (text && !text->isEmpty()) {
                return *text;
            }
        }
    }
    if (const auto table = Current<Translate>::get()) {
        if (auto text = table->getTranslate(keyName)) {
            return *text;
        }
    }
    return defaultText(key);
}

QString AppTranslates::toUpperCaseIfDefault(Key key)
{
    // Works on the resolved text, so a configured text is upper-cased under the same condition as
    // a built-in one.
    return UpperCaseExtension::toUpperCaseIfDefault(toString(key));
}

QString AppTranslates::plural(double count, const QString &few, const QString &many, const QString &one,
                              const QString &other, const QString &two, const QString &zero)
{
    // These exact matches come before the category rule: 2 gives `two`, whereas -2 passes them and
    // gives `few`.
    if (count == 0) {
        return zero;
    }
    if (count == 1) {
        return one;
    }
    if (count == 2) {
        return two;
    }
    // Russian cardinal rule of the CLDR plural data, on the absolute value.
    const double magnitude = std::fabs(count);
    // Fractions, NaN and infinity end here, so the remainders below are taken from whole numbers
    // alone: 1.5 gives `other`.
    if (!std::isfinite(magnitude) || magnitude != std::floor(magnitude)) {
        return other;
    }
    const double lastTwo = std::fmod(magnitude, 100.0);
    const double last = std::fmod(magnitude, 10.0);
    // 21 leaves 1 and 21 and gives `one`; 111 leaves 1 and 11 and falls through to `many`.
    if (last == 1 && lastTwo != 11) {
        return one;
    }
    // 22 leaves 2 and 22 and gives `few`; 112 leaves 2 and 12 and gives `many`.
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        return few;
    }
    return many;
}

QString AppTranslates::pluralBonus(double count)
{
    // The arguments follow plural()'s order, not the enum's; as all are strings, two swapped ones
    // would still compile and show the wrong word.
    return plural(count, toString(pluralBonusFew), toString(pluralBonusMany), toString(pluralBonusOne),
                  toString(pluralBonusOther), toString(pluralBonusTwo), toString(pluralBonusZero));
}
