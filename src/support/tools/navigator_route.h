#pragma once

#include "support/async/completion.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

// One entry of the navigator's stack above the home page: a page or a modal dialog. The view
// that draws it is `source`; a dialog's frame loads `contentSource` inside itself. `viewModel`
// is the object the view binds to; the route owns it. Closing the route hands its result to
// whoever pushed it.
class NavigatorRoute : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(Transition transition READ transition CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QUrl contentSource READ contentSource CONSTANT)
    Q_PROPERTY(QObject *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(bool isCancelable READ isCancelable CONSTANT)

public:
    enum class Kind { Page, Dialog };
    Q_ENUM(Kind)
    // How the route's view comes in: fading in, sliding in from the side, or as a dialog (the
    // barrier and frame fade in over 200 ms).
    enum class Transition { Fade, Slide, DialogFade };
    Q_ENUM(Transition)

    struct Settings {
        QString name;
        Kind kind = Kind::Page;
        Transition transition = Transition::Fade;
        QUrl source;
        QUrl contentSource;
        bool isCancelable = true;
    };

    // Takes ownership of `viewModel` (may be null).
    explicit NavigatorRoute(Settings settings, QObject *viewModel = nullptr, QObject *parent = nullptr);

    QString name() const { return m_settings.name; }
    Kind kind() const { return m_settings.kind; }
    Transition transition() const { return m_settings.transition; }
    QUrl source() const { return m_settings.source; }
    QUrl contentSource() const { return m_settings.contentSource; }
    QObject *viewModel() const { return m_viewModel; }
    bool isCancelable() const { return m_settings.isCancelable; }

    // Hands `result` to the waiter (once; an invalid QVariant means "no value").
    void complete(const QVariant &result) { m_result->complete(result); }
    bool isCompleted() const { return m_result->isCompleted(); }
    const std::shared_ptr<Completion<QVariant>> &result() const { return m_result; }

signals:
    // The route left the navigator (its view is gone).
    void removed();

private:
    Settings m_settings;
    QPointer<QObject> m_viewModel;
    std::shared_ptr<Completion<QVariant>> m_result = Completion<QVariant>::create();
};
