#pragma once

#include "app/libs/quorel_core/models/text_style.h"
#include "app/tools/digit_spans.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class ServiceAppContext;

// The anonymous loyalty card: the greeting, the loyalty text with its digits in the accent
// colour, and the QR code that invites the guest into the loyalty programme. Shown only while a
// context is held whose greeting or loyalty text is not empty.
class WidgetAnonymModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY changed)
    Q_PROPERTY(TextStyle greetingStyle READ greetingStyle NOTIFY changed)
    Q_PROPERTY(bool showLoyaltyText READ showLoyaltyText NOTIFY changed)
    // The loyalty text as styled text: its digit runs in the accent colour.
    Q_PROPERTY(QString loyaltyStyledText READ loyaltyStyledText NOTIFY changed)
    Q_PROPERTY(TextStyle loyaltyStyle READ loyaltyStyle NOTIFY changed)
    Q_PROPERTY(bool showQr READ showQr NOTIFY changed)
    Q_PROPERTY(QString qrData READ qrData NOTIFY changed)

public:
    explicit WidgetAnonymModel(QObject *parent = nullptr);
    ~WidgetAnonymModel() override;

    bool isShown() const { return m_shown; }
    QColor cardColor() const;
    QString greetingText() const { return m_greeting; }
    TextStyle greetingStyle() const;
    bool showLoyaltyText() const { return !m_loyalty.isEmpty(); }
    QString loyaltyText() const { return m_loyalty; }
    QList<DigitSpans::Span> loyaltySpans() const { return DigitSpans::split(m_loyalty); }
    QString loyaltyStyledText() const;
    TextStyle loyaltyStyle() const;
    bool showQr() const { return m_shown && !m_qrData.isEmpty(); }
    QString qrData() const { return m_qrData; }

public slots:
    // Reads the current context and design again.
    void refresh();

signals:
    void changed();

private:
    bool m_shown = false;
    QString m_greeting;
    QString m_loyalty;
    QString m_qrData;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
