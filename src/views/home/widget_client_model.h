#pragma once

#include "views/qml_view_model.h"
#include "quorel/models/text_style.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class ServiceDisplayScale;
class ServiceQuorelDesign;
struct ViewServices;

class ServiceAppContext;

// The client card: picture, greeting label and name, the points balance while points are
// earned, and a message below (the recommendations title when the order has recommendations and
// no promotion, else the client greeting message). Shown only while the order has a client.
class WidgetClientModel : public QmlViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    // The card's height in design units (416 with the message, 200 without).
    Q_PROPERTY(int designHeight READ designHeight NOTIFY changed)
    Q_PROPERTY(QString greetingLabel READ greetingLabel NOTIFY changed)
    Q_PROPERTY(TextStyle labelStyle READ labelStyle NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(TextStyle nameStyle READ nameStyle NOTIFY changed)
    Q_PROPERTY(bool showBonus READ showBonus NOTIFY changed)
    Q_PROPERTY(QString bonusLabel READ bonusLabel NOTIFY changed)
    Q_PROPERTY(QString bonusText READ bonusText NOTIFY changed)
    Q_PROPERTY(bool showMessage READ showMessage NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(TextStyle messageStyle READ messageStyle NOTIFY changed)

public:
    // QML's: the services come in classBegin().
    explicit WidgetClientModel(QObject *parent = nullptr);
    WidgetClientModel(const ViewServices &services, QObject *parent = nullptr);
    ~WidgetClientModel() override;

    bool isShown() const { return m_shown; }
    QColor cardColor() const;
    int designHeight() const { return m_tall ? 416 : 200; }
    bool isRecommendationsMode() const { return m_recommendationsMode; }
    QString greetingLabel() const;
    TextStyle labelStyle() const;
    QString name() const { return m_name; }
    TextStyle nameStyle() const;
    bool showBonus() const { return m_showBonus; }
    QString bonusLabel() const;
    QString bonusText() const { return m_bonusText; }
    bool showMessage() const { return !m_message.isEmpty(); }
    QString message() const { return m_message; }
    TextStyle messageStyle() const;

public slots:
    // Reads the current context and design again.
    void refresh();

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    bool m_shown = false;
    bool m_tall = false;
    bool m_recommendationsMode = false;
    bool m_showBonus = false;
    QString m_name;
    QString m_bonusText;
    QString m_message;
    std::shared_ptr<ServiceQuorelDesign> m_design;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
