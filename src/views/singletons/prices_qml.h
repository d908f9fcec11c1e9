#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <memory>

class Config;
class QJSEngine;
struct ViewServices;

// Price formatting for the views as the QML singleton "Prices".
class PricesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Prices)
    QML_SINGLETON
    Q_PROPERTY(QString currencySign READ currencySign CONSTANT)

public:
    explicit PricesQml(const ViewServices &services, QObject *parent = nullptr);
    // The registry's instance, which the engine borrows.
    static PricesQml *create(QQmlEngine *, QJSEngine *);

    // The product's currency sign, placed beside amounts, never inside them.
    QString currencySign() const;

    // A decimal amount given as plain text ("1234.5"): grouped integer part, ".dd" only when
    // the fraction is not zero. Text that is not a number gives "".
    Q_INVOKABLE static QString optionalDot(const QString &amount);

    // The text an animated counter shows for `value`: prefix, the value rounded to `precision`
    // decimals with its thousands grouped by `separator`, suffix.
    Q_INVOKABLE static QString counterText(double value, int precision, const QString &separator,
                                           const QString &prefix, const QString &suffix);

private:
    std::shared_ptr<Config> m_config;
};
