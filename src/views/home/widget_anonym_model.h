#pragma once

#include "views/qml_view_model.h"
#include "quorel/models/text_style.h"
#include "core/tools/digit_spans.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class ServiceAppContext;
class ServiceDisplayScale;
class ServiceQuorelDesign;
struct ViewServices;

// The anonymous loyalty card: the greeting, the loyalty text with its digits in the accent
// colour, and the QR code that invites the guest into the loyalty programme. Shown only while a
// context is held whose greeting or loyalty text is not empty.
class WidgetAnonymModel : public QmlViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY changed)
    Q_PROPERTY(TextStyle greetingStyle READ greetingStyle NOTIFY fitChanged)
    Q_PROPERTY(bool showLoyaltyText READ showLoyaltyText NOTIFY changed)
    // The loyalty text as styled text: its digit runs in the accent colour.
    Q_PROPERTY(QString loyaltyStyledText READ loyaltyStyledText NOTIFY changed)
    Q_PROPERTY(TextStyle loyaltyStyle READ loyaltyStyle NOTIFY fitChanged)
    Q_PROPERTY(bool showQr READ showQr NOTIFY changed)
    // The room the texts have, which the view passes on: the texts are fitted into it.
    Q_PROPERTY(double textWidth READ textWidth WRITE setTextWidth NOTIFY fitChanged)
    Q_PROPERTY(double textHeight READ textHeight WRITE setTextHeight NOTIFY fitChanged)
    Q_PROPERTY(double textSpacing READ textSpacing NOTIFY changed)
    // Lines each text may take; fewer than it has only when even the smallest size is too big.
    Q_PROPERTY(int greetingMaxLines READ greetingMaxLines NOTIFY fitChanged)
    Q_PROPERTY(int loyaltyMaxLines READ loyaltyMaxLines NOTIFY fitChanged)
    Q_PROPERTY(QString qrData READ qrData NOTIFY changed)

public:
    // QML's: the services come in classBegin().
    explicit WidgetAnonymModel(QObject *parent = nullptr);
    WidgetAnonymModel(const ViewServices &services, QObject *parent = nullptr);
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

    // Texts too long for the card are set smaller, in steps of 5 % of their design sizes, and
    // wrapped again, each down to `minFontSize` (times the font factor); what does not fit even
    // then ends in an ellipsis.
    static constexpr double minFontSize = 12;
    static constexpr int unlimitedLines = 1000;
    double textWidth() const { return m_textWidth; }
    void setTextWidth(double width);
    double textHeight() const { return m_textHeight; }
    void setTextHeight(double height);
    double textSpacing() const;
    // The factor on the design sizes of both texts that makes them fit.
    double fontScale() const { return m_fontScale; }
    int greetingMaxLines() const { return m_greetingMaxLines; }
    int loyaltyMaxLines() const { return m_loyaltyMaxLines; }

public slots:
    // Reads the current context and design again.
    void refresh();

signals:
    // The context or the design changed: every property may have.
    void changed();
    // The texts' room changed, and with it the sizes and line counts fitted to it. Kept apart
    // from `changed`, so that the card's visibility and height, which follow the texts' room
    // through the layout, do not depend on it.
    void fitChanged();

private:
    void attach(const ViewServices &services) override;
    void fit();
    TextStyle designGreetingStyle() const;
    TextStyle designLoyaltyStyle() const;
    // The style at `factor` of its design size, not below the floor.
    TextStyle scaled(const TextStyle &style, double factor) const;
    // Both texts at `factor` of their design sizes, one above the other.
    double contentHeight(double factor) const;

    bool m_shown = false;
    double m_textWidth = 0;
    double m_textHeight = 0;
    double m_fontScale = 1;
    int m_greetingMaxLines = unlimitedLines;
    int m_loyaltyMaxLines = unlimitedLines;
    QString m_greeting;
    QString m_loyalty;
    QString m_qrData;
    std::shared_ptr<ServiceQuorelDesign> m_design;
    std::shared_ptr<ServiceDisplayScale> m_scale;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
