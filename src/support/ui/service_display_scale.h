#pragma once

#include <QObject>
#include <QSizeF>

class QWindow;

// Turns the design lengths of the views into window pixels. The window is compared with two
// design sizes, 1024 × 768 (wide) and 768 × 768 (square), by aspect ratio; the factors are the
// window's logical size divided by the chosen design size.
class ServiceDisplayScale : public QObject {
    Q_OBJECT
    Q_PROPERTY(double heightFactor READ heightFactor NOTIFY scaleChanged)
    Q_PROPERTY(double widthFactor READ widthFactor NOTIFY scaleChanged)
    Q_PROPERTY(double fontFactor READ fontFactor NOTIFY scaleChanged)
    Q_PROPERTY(bool wideScreen READ isWideScreen NOTIFY scaleChanged)

public:
    explicit ServiceDisplayScale(QObject *parent = nullptr);

    // Recomputes from the window the views are shown in; an absent window leaves the factors.
    void init(const QWindow *window);
    // Recomputes from a logical size and device pixel ratio.
    void init(QSizeF logicalSize, double devicePixelRatio);

    Q_INVOKABLE double scaleH(double value) const { return value * m_heightFactor; }
    Q_INVOKABLE double scaleW(double value) const { return value * m_widthFactor; }
    Q_INVOKABLE double scaleF(double value) const { return value * m_fontFactor; }

    double heightFactor() const { return m_heightFactor; }
    double widthFactor() const { return m_widthFactor; }
    double fontFactor() const { return m_fontFactor; }
    QSizeF defaultSize() const { return m_defaultSize; }
    bool isWideScreen() const { return m_wide; }

    static QSizeF wideDesignSize() { return {1024, 768}; }
    static QSizeF squareDesignSize() { return {768, 768}; }

signals:
    // After each recomputation.
    void scaleChanged();

private:
    QSizeF m_defaultSize = wideDesignSize();
    bool m_wide = true;
    double m_heightFactor = 1.0;
    double m_widthFactor = 1.0;
    double m_fontFactor = 1.0;
};
