#pragma once

#include "views/qml_view_model.h"
#include "quorel/models/text_style.h"
#include "views/view_design.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>

struct ViewServices;

// The page indicator of the promotion bar and the idle carousel: nothing for one page or none,
// a row of dots below the dot limit, from the limit on a counter text "3 / 8". Its looks by
// preset and theme; lengths are design values that are not scaled.
class WidgetSliderIndicatorModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY changed)
    Q_PROPERTY(int dotLimit READ dotLimit WRITE setDotLimit NOTIFY changed)

    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)

    Q_PROPERTY(QColor boxColor READ boxColor NOTIFY changed)
    Q_PROPERTY(double boxRadius READ boxRadius NOTIFY changed)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(QColor currentDotColor READ currentDotColor NOTIFY changed)
    Q_PROPERTY(double otherDotSize READ otherDotSize NOTIFY changed)
    Q_PROPERTY(QColor otherDotColor READ otherDotColor NOTIFY changed)
    Q_PROPERTY(QColor otherDotRingColor READ otherDotRingColor NOTIFY changed)
    Q_PROPERTY(double otherDotRingWidth READ otherDotRingWidth NOTIFY changed)
    Q_PROPERTY(TextStyle counterStyle READ counterStyle NOTIFY changed)

public:
    enum class Mode { None, Dots, Counter };
    Q_ENUM(Mode)

    static constexpr int defaultDotLimit = 6;
    // Between dots and around them.
    static constexpr double spacing = 5;
    static constexpr double counterWidth = 50;
    static constexpr double counterHeight = 20;
    static constexpr double counterRadius = 12;

    // QML's: the services come in classBegin().
    explicit WidgetSliderIndicatorModel(QObject *parent = nullptr);
    WidgetSliderIndicatorModel(const ViewServices &services, QObject *parent = nullptr);

    // Nothing for N ≤ 1, dots for N below the limit, otherwise the counter.
    static Mode modeFor(int count, int dotLimit);
    // "i + 1 / N".
    static QString counterTextFor(int currentIndex, int count);

    int count() const { return m_count; }
    void setCount(int value);
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int value);
    int dotLimit() const { return m_dotLimit; }
    void setDotLimit(int value);

    Mode mode() const { return modeFor(m_count, m_dotLimit); }
    QString counterText() const { return counterTextFor(m_currentIndex, m_count); }

    QColor boxColor() const;
    double boxRadius() const;
    static double dotSize() { return 10; }
    QColor currentDotColor() const;
    double otherDotSize() const;
    QColor otherDotColor() const;
    QColor otherDotRingColor() const;
    double otherDotRingWidth() const;
    TextStyle counterStyle() const;

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;

    int m_count = 0;
    int m_currentIndex = 0;
    int m_dotLimit = defaultDotLimit;
};
