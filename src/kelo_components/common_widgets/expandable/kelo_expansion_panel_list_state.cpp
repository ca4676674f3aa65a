/*
 * Tracks the open panel by its value rather than its index, so panels with equal values open
 * together. A press works on copies of the values and the open value, reports the other panels
 * closed, stores the new state and then reports the pressed panel.
 */
#include "kelo_expansion_panel_list_state.h"

namespace kelo::components {

KeloExpansionPanelListState::KeloExpansionPanelListState(QObject* parent)
    : QObject(parent) {}

void KeloExpansionPanelListState::setValues(const QList<int>& values) {
    if (values == m_values)
        return;
    m_values = values;
    emit valuesChanged();
}

QVariant KeloExpansionPanelListState::currentOpenValue() const {
    return m_currentOpenValue ? QVariant(*m_currentOpenValue) : QVariant();
}

bool KeloExpansionPanelListState::isOpen(int index) const {
    // An empty optional equals no value, so nothing is open before the first press.
    return index >= 0 && index < m_values.size() && m_currentOpenValue == m_values.at(index);
}

void KeloExpansionPanelListState::press(int index) {
    if (index < 0 || index >= m_values.size())
        return;
    const bool wasOpen = isOpen(index);
    // Taken before any report: a listener may change the panels while being told.
    const QList<int> values = m_values;
    const std::optional<int> open = m_currentOpenValue;
    // With values 1, 1, 2 and 1 open, pressing index 2 reports 0 and 1 closed, then 2 open. Until
    // the loop ends, currentOpenValue() still gives the old value.
    for (int other = 0; other < values.size(); ++other) {
        if (other != index && open == values.at(other))
            emit expansion(other, false);
    }
    if (wasOpen)
        m_currentOpenValue.reset();
    else
        m_currentOpenValue = values.at(index);
    emit currentOpenValueChanged();
    emit expansion(index, !wasOpen);
}

} // namespace kelo::components
