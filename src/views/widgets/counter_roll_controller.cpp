/*
 * setValue and componentComplete both end in roll, which starts nothing before completion, so
 * values set while QML builds the item collapse into one roll from 0 to the last.
 */
#include "views/widgets/counter_roll_controller.h"

CounterRollController::CounterRollController(QObject *parent) : QObject(parent) {}

void CounterRollController::setValue(double value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    emit valueChanged();
    roll();
}

void CounterRollController::componentComplete()
{
    m_complete = true;
    roll();
}

void CounterRollController::roll()
{
    if (!m_complete || m_value == m_to) {
        return;
    }
    m_from = m_to;
    m_to = m_value;
    emit started();
}
