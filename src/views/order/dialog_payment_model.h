#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "quorel/models/text_style.h"
#include "core/models/app_context/order.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

struct ViewServices;

class ServiceAppContext;

// The payment overlay: "being paid" with a busy indicator, then "paid" with the done mark and,
// for a known client who earned points, the points line. Follows the current context and the
// design.
class DialogPaymentModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool paid READ isPaid NOTIFY changed)
    Q_PROPERTY(bool bonusShown READ isBonusShown NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(TextStyle titleStyle READ titleStyle NOTIFY changed)
    Q_PROPERTY(QString messageText READ messageText NOTIFY changed)
    Q_PROPERTY(TextStyle messageStyle READ messageStyle NOTIFY changed)
    // The points line: "+120" and the bonus word in lower case.
    Q_PROPERTY(QString bonusText READ bonusText NOTIFY changed)
    Q_PROPERTY(TextStyle bonusStyle READ bonusStyle NOTIFY changed)
    Q_PROPERTY(QString bonusWord READ bonusWord NOTIFY changed)
    // Spaces in design height units: under the title and under the message block.
    Q_PROPERTY(double titleSpace READ titleSpace NOTIFY changed)
    Q_PROPERTY(double messageSpace READ messageSpace NOTIFY changed)
    Q_PROPERTY(QColor veilColor READ veilColor NOTIFY changed)
    Q_PROPERTY(QColor boxColor READ boxColor NOTIFY changed)
    Q_PROPERTY(QColor doneColor READ doneColor NOTIFY changed)

public:
    // QML's: the services come in classBegin().
    explicit DialogPaymentModel(QObject *parent = nullptr);
    DialogPaymentModel(const ViewServices &services, QObject *parent = nullptr);
    ~DialogPaymentModel() override;

    bool isPaid() const { return m_order.isPayed(); }
    bool isBonusShown() const;
    QString titleText() const;
    TextStyle titleStyle() const;
    QString messageText() const;
    TextStyle messageStyle() const;
    QString bonusText() const;
    TextStyle bonusStyle() const;
    QString bonusWord() const;
    double titleSpace() const { return isBonusShown() ? 36 : 20; }
    double messageSpace() const { return isBonusShown() ? 52 : 80; }
    QColor veilColor() const;
    QColor boxColor() const;
    QColor doneColor() const;

    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    Order m_order;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
