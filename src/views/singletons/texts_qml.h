#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <memory>

class QJSEngine;
class ServiceQuorelDesign;
struct ViewServices;

// The texts of the guest screen as the QML singleton "Texts": every text key's resolved text
// (`texts.orderTitle`) and the same upper-cased while the design asks for capitals
// (`upper.orderTitle`). Both follow a new build configuration or design.
class TextsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QVariantMap upper READ upper NOTIFY changed)
    // Whether the design asks for capitals.
    Q_PROPERTY(bool caps READ caps NOTIFY changed)

public:
    explicit TextsQml(const ViewServices &services, QObject *parent = nullptr);
    // The registry's instance, which the engine borrows.
    static TextsQml *create(QQmlEngine *, QJSEngine *);

    QVariantMap texts() const;
    QVariantMap upper() const;
    bool caps() const;

    // `text` upper-cased when `caps` is true. Views pass Texts.caps, so that the binding follows
    // the design switch: Texts.upperIfDefault(label, Texts.caps).
    Q_INVOKABLE static QString upperIfDefault(const QString &text, bool caps);

signals:
    void changed();

private:
    std::shared_ptr<ServiceQuorelDesign> m_design;
};
