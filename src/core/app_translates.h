#pragma once

#include <QString>

// Every text the guest sees, by key. A key resolves, first match wins, to the build
// configuration's text, the translation table's text, or its built-in Russian default.
class AppTranslates {
public:
    enum Key {
        alertAccept,
        alertError,
        alertRepeat,
        authErrorTitle,
        buttonCancel,
        connectConfirmAccept,
        connectConfirmMessage,
        connectConfirmTitle,
        connectSuccessAction,
        connectSuccessMessage,
        connectSuccessTitle,
        dialogConnectButton,
        dialogConnectErrorCode,
        dialogConnectFieldHint,
        dialogConnectMessage,
        dialogConnectTitle,
        dialogPaymentMessage,
        dialogPaymentSuccessMessageAnonym,
        dialogPaymentSuccessMessageClientName,
        dialogPaymentSuccessTitle,
        dialogPaymentTitle,
        disconnectAccept,
        disconnectMessage,
        disconnectTitle,
        errorConnection,
        errorUnknown,
        orderFutureBonuses,
        orderFutureBonusesAnonym,
        orderModifiersTitle,
        orderPromotions,
        orderSummaryDiscount,
        orderSummaryName,
        orderSummaryPoints,
        orderSummaryTotal,
        orderTitle,
        pluralBonusZero,
        pluralBonusOne,
        pluralBonusTwo,
        pluralBonusFew,
        pluralBonusMany,
        pluralBonusOther,
        profileGreeting,
        recommendationsTitle,
        settingsPinAction,
        settingsPinErrorCode,
        settingsPinLocked,
        settingsPinTitle,
        KeyCount
    };

    // The key's name, used for lookups ("alertAccept").
    static QString name(Key key);
    // The built-in default text.
    static QString defaultText(Key key);
    // The key for a name; KeyCount when there is none.
    static Key fromName(const QString &name);

    // The resolved text, first match wins: the current build configuration's text (an empty
    // one counts as none), the translation table's text (an empty one is shown empty), the
    // built-in default.
    static QString toString(Key key);
    // toString(), upper-cased while the active design asks for capitals ("caps").
    static QString toUpperCaseIfDefault(Key key);

    // One of six texts by a count: 0 gives `zero`, 1 `one`, 2 `two`; any other count the
    // Russian plural category: one (…1 but not …11), few (…2-…4 but not …12-…14), many (every
    // other integer), other (fractions).
    static QString plural(double count, const QString &few, const QString &many, const QString &one,
                          const QString &other, const QString &two, const QString &zero);
    // The bonus word for a count of points ("Балл", "Балла", "Баллов").
    static QString pluralBonus(double count);
};
