#pragma once

#include "views/qml_view_model.h"
#include "support/events/tools_event_bus.h"
#include "support/time/timer.h"

#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

struct ViewServices;

class ToolsFigma;

// The design overlay over a page: while switched on, the page is drawn 390 wide and the loaded
// design image over it, shifted and faded by the control panel's sliders and buttons. The
// plus and minus buttons move the image by 0.1 on a tap, and by 0.2 every 15 ms once held
// for 500 ms.
class WidgetToolsFigmaModel : public QmlViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool overlayOn READ overlayOn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY changed)
    // The last load's error, or "".
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY alphaChanged)
    Q_PROPERTY(QString alphaText READ alphaText NOTIFY alphaChanged)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY panelChanged)
    // The image's bottom padding: the panel's measured height while the panel is hidden.
    Q_PROPERTY(double imageBottomPadding READ imageBottomPadding NOTIFY panelChanged)
    Q_PROPERTY(double offsetMin READ offsetMin CONSTANT)
    Q_PROPERTY(double offsetMax READ offsetMax CONSTANT)
    Q_PROPERTY(int contentWidth READ contentWidth CONSTANT)
    Q_PROPERTY(int imageWidth READ imageWidth CONSTANT)
    Q_PROPERTY(int imageBottomMargin READ imageBottomMargin CONSTANT)
    Q_PROPERTY(QString offsetLabel READ offsetLabel CONSTANT)
    Q_PROPERTY(QString alphaLabel READ alphaLabel CONSTANT)

public:
    static constexpr Clock::Duration pressDelay = std::chrono::milliseconds(500);
    static constexpr Clock::Duration repeatPeriod = std::chrono::milliseconds(15);

    // QML's: the services come in classBegin().
    explicit WidgetToolsFigmaModel(QObject *parent = nullptr);
    WidgetToolsFigmaModel(const ViewServices &services, QObject *parent = nullptr);
    ~WidgetToolsFigmaModel() override;

    bool overlayOn() const;
    bool loading() const;
    bool hasImage() const;
    QUrl imageSource() const { return m_imageSource; }
    QString errorText() const;
    double offset() const { return m_offset; }
    void setOffset(double value);
    double alpha() const { return m_alpha; }
    void setAlpha(double value);
    QString alphaText() const { return QString::number(m_alpha, 'f', 2); }
    bool panelShown() const { return m_panelShown; }
    double imageBottomPadding() const { return m_panelShown ? 0.0 : m_panelHeight; }
    static double offsetMin() { return -2000; }
    static double offsetMax() { return 4000; }
    static int contentWidth() { return 390; }
    static int imageWidth() { return 430; }
    static int imageBottomMargin() { return 100; }
    static QString offsetLabel() { return QStringLiteral("top offset"); }
    static QString alphaLabel() { return QStringLiteral("alpha"); }

    // A press on plus (+1) or minus (-1), and its end (release or cancel).
    Q_INVOKABLE void onPress(int direction);
    Q_INVOKABLE void onRelease();
    Q_INVOKABLE void showPanel();
    Q_INVOKABLE void hidePanel();
    // The control panel's height, measured after the first frame.
    Q_INVOKABLE void setPanelHeight(double height);

signals:
    void changed();
    void offsetChanged();
    void alphaChanged();
    void panelChanged();

private:
    void attach(const ViewServices &services) override;
    void onFigmaUpdate();
    void moveBy(double delta);

    std::shared_ptr<ToolsFigma> m_figma;
    EventSubscription m_subscription;
    // The picture shown (shared with ToolsFigma) and its data URL.
    QByteArray m_imageBytes;
    QUrl m_imageSource;
    double m_offset = 0;
    double m_alpha = 0.7;
    bool m_panelShown = true;
    double m_panelHeight = 0;
    int m_direction = 0;
    bool m_repeating = false;
    Timer m_pressTimer;
    Timer m_repeatTimer;
};
