#pragma once

#include "views/view_services.h"

#include <QObject>
#include <QQmlParserStatus>

// A view model that a view declares in QML (`WidgetOrderModel { id: order }`) or C++ makes. QML
// makes it with the default constructor and hands it the views' services of its engine (the
// singleton "Views") in classBegin(), before it sets any property or binding; C++ passes them to
// the constructor that takes them. Either way `attach` takes them before anything reads the
// model, and does what its constructor would: connect to the services and read their state.
class QmlViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit QmlViewModel(QObject *parent = nullptr) : QObject(parent) {}

    void classBegin() override;
    void componentComplete() override {}

protected:
    // Takes the services; called once, before anything reads the model.
    virtual void attach(const ViewServices &services) = 0;
};
