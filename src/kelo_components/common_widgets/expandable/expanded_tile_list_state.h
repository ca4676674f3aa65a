#pragma once

#include "expanded_tile_controller.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The state behind an ExpandedTileList: one controller per tile, all folded at first,
// and the controllers of the open tiles, oldest first. Opening a tile when maxOpened
// tiles are already open folds the oldest of them, so with maxOpened 1 opening a tile
// folds the one that was open.
class ExpandedTileListState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)
    Q_PROPERTY(int maxOpened READ maxOpened WRITE setMaxOpened NOTIFY maxOpenedChanged)
    Q_PROPERTY(QList<int> openedIndexes READ openedIndexes NOTIFY openedChanged)

public:
    explicit ExpandedTileListState(QObject* parent = nullptr);

    int itemCount() const { return static_cast<int>(m_controllers.size()); }
    // Growing keeps the existing tiles as they are and adds folded ones; shrinking drops
    // the controllers of the tiles that went away, open or not.
    void setItemCount(int count);
    int maxOpened() const { return m_maxOpened; }
    void setMaxOpened(int maxOpened);

    // Null outside 0..itemCount-1.
    Q_INVOKABLE kelo::components::ExpandedTileController* controller(int index) const;
    // The opening rule, run after tile `index` toggled its own controller.
    Q_INVOKABLE void tileToggled(int index);

    const QList<ExpandedTileController*>& openedTilesControllers() const { return m_opened; }
    QList<int> openedIndexes() const;

signals:
    void itemCountChanged();
    void maxOpenedChanged();
    void openedChanged();

private:
    QList<ExpandedTileController*> m_controllers;
    QList<ExpandedTileController*> m_opened;
    int m_maxOpened = 1;
};

} // namespace kelo::components
