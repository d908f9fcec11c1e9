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
        settingsPinTitle,
        KeyCount
    };

    // The key's name, used for lookups ("alertAccept").
    static QString name(Key key);
    // The built-in default text.
    static QString defaultText(Key key);
    // The key for a name; KeyCount when there is none.
    static Key fromName(const QString &name);

    // The resolved text.
    static QString toString(Key key);
};
