#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

// When a rolling number rolls, and from where to where: every new value rolls from the value
// the last roll went to (the first from 0) to the new one; a value equal to that end starts
// nothing. Rolls are held back until the view has been built, so the first one runs on screen.
class CounterRollController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The value to show.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    // The latest roll's start and end.
    Q_PROPERTY(double from READ from NOTIFY started)
    Q_PROPERTY(double to READ to NOTIFY started)

public:
    explicit CounterRollController(QObject *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double from() const { return m_from; }
    double to() const { return m_to; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void valueChanged();
    // A roll from `from` to `to` starts now; one that was running stops.
    void started();

private:
    void roll();

    double m_value = 0;
    double m_from = 0;
    double m_to = 0;
    bool m_complete = false;
};
