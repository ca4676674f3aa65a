/*
 * Keeps one controller per tile and an ordered list of the open ones. A tile first toggles its own
 * controller, then tileToggled() reads the new flag and updates the list, folding the oldest
 * entries when the limit is reached. The state object owns the controllers; the open list only
 * borrows them, so shrinking must clear both.
 */
#include "expanded_tile_list_state.h"

#include <algorithm>

namespace kelo::components {

ExpandedTileListState::ExpandedTileListState(QObject* parent)
    : QObject(parent) {}

void ExpandedTileListState::setItemCount(int count) {
    count = std::max(count, 0);
    if (count == itemCount())
        return;
    bool openedShrank = false;
    while (itemCount() > count) {
        ExpandedTileController* gone = m_controllers.takeLast();
        // removeAll() stands left of || so that it still runs once the flag is true; otherwise
        // later removed tiles would stay listed as dangling pointers.
        openedShrank = m_opened.removeAll(gone) > 0 || openedShrank;
        gone->deleteLater();
    }
    while (itemCount() < count)
        m_controllers.append(new ExpandedTileController(this));
    emit itemCountChanged();
    if (openedShrank)
        emit openedChanged();
}

void ExpandedTileListState::setMaxOpened(int maxOpened) {
    if (maxOpened == m_maxOpened)
        return;
    m_maxOpened = maxOpened;
    emit maxOpenedChanged();
}

ExpandedTileController* ExpandedTileListState::controller(int index) const {
    return index >= 0 && index < itemCount() ? m_controllers.at(index) : nullptr;
}

void ExpandedTileListState::tileToggled(int index) {
    ExpandedTileController* tile = controller(index);
    if (!tile)
        return;
    if (tile->isExpanded()) {
        // A tile that was already listed (its controller toggled twice between two
        // runs) is listed once only.
        m_opened.removeAll(tile);
        // A limit of zero or less means no limit. With a limit of 2 and A, B open, opening C folds
        // A and leaves B, C. It loops because the limit may have been lowered: four open under a
        // new limit of 2 means three folds.
        while (m_maxOpened > 0 && m_opened.size() >= m_maxOpened)
            m_opened.takeFirst()->collapse();
        m_opened.append(tile);
    } else {
        m_opened.removeAll(tile);
    }
    emit openedChanged();
}

QList<int> ExpandedTileListState::openedIndexes() const {
    QList<int> indexes;
    for (ExpandedTileController* tile : m_opened)
        indexes.append(static_cast<int>(m_controllers.indexOf(tile)));
    return indexes;
}

} // namespace kelo::components
