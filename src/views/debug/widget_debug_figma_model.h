#pragma once

#include "views/qml_view_model.h"
#include <QObject>
#include <QQmlEngine>

#include <memory>

struct ViewServices;

class ToolsFigma;

// The design overlay's settings on the debug page: the link of the Figma frame (every edit
// loads its image) and the overlay switch. The stored link is shown, not loaded, at creation.
class WidgetDebugFigmaModel : public QmlViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString linkLabel READ linkLabel CONSTANT)
    Q_PROPERTY(QString link READ link CONSTANT)
    Q_PROPERTY(QString switchLabel READ switchLabel CONSTANT)
    Q_PROPERTY(bool overlayOn READ overlayOn NOTIFY changed)

public:
    // QML's: the services come in classBegin().
    explicit WidgetDebugFigmaModel(QObject *parent = nullptr);
    WidgetDebugFigmaModel(const ViewServices &services, QObject *parent = nullptr);

    static QString linkLabel() { return QStringLiteral("Ссылка на макет Figma (весь экран с рамкой)"); }
    QString link() const { return m_link; }
    static QString switchLabel() { return QStringLiteral("Накладывать макет"); }
    bool overlayOn() const;

    Q_INVOKABLE void onLinkEdited(const QString &text);
    Q_INVOKABLE void onOverlayChanged(bool value);

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    std::shared_ptr<ToolsFigma> m_figma;
    QString m_link;
};
