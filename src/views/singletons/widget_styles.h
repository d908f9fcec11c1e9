#pragma once

#include "views/view_design.h"
#include "quorel/models/text_style.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <memory>
#include <optional>
#include <QUrl>

class QJSEngine;
class ServiceAssets;
struct ViewServices;

// The looks of the designed widgets (buttons, field, icon, divider, busy indicator,
// placeholders, page scaffold) for the active design preset and theme, as the QML singleton
// "WidgetStyles". Text styles are scaled to the window; colours are final. Everything follows
// a design rebuild and a change of the display scale.
class WidgetStyles : public QObject, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // WidgetAppButton.
    Q_PROPERTY(QColor buttonColor READ buttonColor NOTIFY changed)
    Q_PROPERTY(QColor buttonDisabledColor READ buttonDisabledColor NOTIFY changed)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor NOTIFY changed)
    Q_PROPERTY(QColor buttonDisabledTextColor READ buttonDisabledTextColor NOTIFY changed)
    // Drawn over a disabled button (transparent where the preset has no such cover).
    Q_PROPERTY(QColor buttonDisabledCover READ buttonDisabledCover NOTIFY changed)
    Q_PROPERTY(double buttonRadius READ buttonRadius NOTIFY changed)
    Q_PROPERTY(double buttonBorderWidth READ dividerSize NOTIFY changed)
    // The label style of both buttons, without colour.
    Q_PROPERTY(TextStyle buttonTextStyle READ buttonTextStyle NOTIFY changed)

    // WidgetAppField.
    Q_PROPERTY(TextStyle fieldLabelStyle READ fieldLabelStyle NOTIFY changed)
    Q_PROPERTY(QColor fieldLabelColor READ fieldLabelColor NOTIFY changed)
    Q_PROPERTY(QColor fieldErrorColor READ fieldErrorColor NOTIFY changed)
    Q_PROPERTY(QColor fieldFocusLineColor READ fieldFocusLineColor NOTIFY changed)

    // WidgetAppIcon, WidgetAppDivider.
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(double dividerSize READ dividerSize NOTIFY changed)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY changed)
    Q_PROPERTY(QColor dividerDarkColor READ dividerDarkColor NOTIFY changed)

    // WidgetAppProgressIndicator: the configured preloader image, or four dots.
    Q_PROPERTY(PreloaderKind preloaderKind READ preloaderKind NOTIFY changed)
    Q_PROPERTY(QUrl preloaderSource READ preloaderSource NOTIFY changed)
    Q_PROPERTY(QColor progressDotColor READ progressDotColor NOTIFY changed)
    Q_PROPERTY(bool progressDotsRound READ progressDotsRound NOTIFY changed)

    // WidgetShimmerPlaceholder.
    Q_PROPERTY(QColor shimmerBaseColor READ shimmerBaseColor NOTIFY changed)
    Q_PROPERTY(QColor shimmerHighlightColor READ shimmerHighlightColor NOTIFY changed)

    // WidgetDishPlaceholder: the design's dish placeholder filling its box, or the built-in stub.
    Q_PROPERTY(QUrl dishPlaceholderSource READ dishPlaceholderSource NOTIFY changed)
    Q_PROPERTY(bool dishPlaceholderFills READ dishPlaceholderFills NOTIFY changed)

    // The background of the guest display's pages.
    Q_PROPERTY(QColor pageColor READ pageColor NOTIFY changed)
    // WidgetAppScaffold.
    Q_PROPERTY(QColor navigationBarColor READ navigationBarColor NOTIFY changed)

public:
    enum class PreloaderKind { Dots, Image, Svg, Empty };
    Q_ENUM(PreloaderKind)

    explicit WidgetStyles(const ViewServices &services, QObject *parent = nullptr);
    // The registry's instance, which the engine borrows.
    static WidgetStyles *create(QQmlEngine *, QJSEngine *);

    QColor buttonColor() const;
    QColor buttonDisabledColor() const;
    QColor buttonTextColor() const;
    QColor buttonDisabledTextColor() const;
    QColor buttonDisabledCover() const;
    double buttonRadius() const;
    TextStyle buttonTextStyle() const;

    TextStyle fieldLabelStyle() const;
    QColor fieldLabelColor() const;
    QColor fieldErrorColor() const;
    QColor fieldFocusLineColor() const;

    QColor iconColor() const;
    double dividerSize() const;
    QColor dividerColor() const;
    QColor dividerDarkColor() const;

    PreloaderKind preloaderKind() const;
    QUrl preloaderSource() const;
    QColor progressDotColor() const;
    bool progressDotsRound() const;

    QColor shimmerBaseColor() const;
    QColor shimmerHighlightColor() const;

    QUrl dishPlaceholderSource() const;
    bool dishPlaceholderFills() const;

    QColor pageColor() const { return pageColor(design()); }
    static QColor pageColor(const ServiceQuorelDesign &design);
    QColor navigationBarColor() const;
    // Whether a page of this colour gets dark status bar icons: with L its relative luminance,
    // (L + 0.05)² above 0.0525 counts as light.
    Q_INVOKABLE static bool statusBarIconsDark(const QColor &reference);

signals:
    void changed();

private:
    std::optional<QString> preloaderAsset() const;

    std::function<std::shared_ptr<ServiceAssets>()> m_assets;
};
