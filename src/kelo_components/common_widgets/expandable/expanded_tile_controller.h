#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// Whether one ExpandedTile is open. Held outside the tile so that a list can fold a tile
// it did not tap, and so that a tile scrolled out of view and drawn again comes back in
// the same state.
class ExpandedTileController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY changed)

public:
    explicit ExpandedTileController(QObject* parent = nullptr);

    bool isExpanded() const { return _isExpanded; }

    Q_INVOKABLE void toggle();
    // Notifies even when the tile was already folded: listeners redraw from the flag
    // either way, and a list relies on every call being seen.
    Q_INVOKABLE void collapse();

signals:
    void changed();

private:
    bool _isExpanded = false;
};

} // namespace kelo::components
