#pragma once


#include "views/qml_view_model.h"
#include "views/view_design.h"
#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

struct ViewServices;

class ServiceAppContext;

// The client's round picture: the client's network image through the image cache, or, without
// one or when it fails to load, the placeholder. Without any avatar placeholder in the design
// that is the default avatar tinted "basic_1" on a "general" disc; otherwise the design's
// neutral placeholder (the default avatar drawing when none is named) on "basic_1".
class WidgetProfileImageModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool showImage READ showImage NOTIFY changed)
    // The client's network image; empty without one or once it failed.
    Q_PROPERTY(QString imageAddress READ imageAddress NOTIFY changed)
    Q_PROPERTY(QColor placeholderBackground READ placeholderBackground NOTIFY changed)
    // The placeholder is a vector drawing, else a raster image.
    Q_PROPERTY(bool placeholderVector READ placeholderVector NOTIFY changed)
    // An asset path, a "qrc:" URL or a network address.
    Q_PROPERTY(QString placeholderSource READ placeholderSource NOTIFY changed)
    // Invalid: the drawing's own colours.
    Q_PROPERTY(QColor placeholderTint READ placeholderTint NOTIFY changed)

public:
    static constexpr auto defaultAvatar = "assets/images/profile_male.svg";

    // QML's: the services come in classBegin().
    explicit WidgetProfileImageModel(QObject *parent = nullptr);
    WidgetProfileImageModel(const ViewServices &services, QObject *parent = nullptr);
    ~WidgetProfileImageModel() override;

    bool showImage() const { return !m_imageUrl.isEmpty() && !m_imageFailed; }
    QString imageAddress() const { return showImage() ? m_imageUrl : QString(); }
    // Whether the design names none of its avatar placeholders.
    bool usesDefaultPlaceholder() const;
    QColor placeholderBackground() const;
    bool placeholderVector() const;
    QString placeholderSource() const;
    QColor placeholderTint() const;

    // The client's picture could not be loaded: the placeholder takes its place.
    Q_INVOKABLE void imageFailed(const QString &error);

public slots:
    void refresh();

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    QString m_imageUrl;
    bool m_imageFailed = false;
    std::shared_ptr<ServiceAppContext> m_contextService;
};
