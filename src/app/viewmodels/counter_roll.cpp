/*
 * Turns value changes into rolls, holding them until componentComplete() runs.
 */
#include "app/viewmodels/counter_roll.h"

CounterRoll::CounterRoll(QObject *parent) : QObject(parent) {}

void CounterRoll::setValue(double value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    emit valueChanged();
    roll();
}

void CounterRoll::componentComplete()
{
    m_complete = true;
    roll();
}

void CounterRoll::roll()
{
    if (!m_complete || m_value == m_to) {
        return;
    }
    // Values 5, then 8, roll 0 to 5, then 5 to 8.
    m_from = m_to;
    m_to = m_value;
    emit started();
}
