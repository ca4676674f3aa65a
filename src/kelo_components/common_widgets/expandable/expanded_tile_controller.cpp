/*
 * Sets or flips one open flag and emits changed() after the write, so listeners already read the
 * new value.
 */
#include "expanded_tile_controller.h"

namespace kelo::components {

ExpandedTileController::ExpandedTileController(QObject* parent)
    : QObject(parent) {}

void ExpandedTileController::toggle() {
    _isExpanded = !_isExpanded;
    emit changed();
}

void ExpandedTileController::collapse() {
    _isExpanded = false;
    emit changed();
}

} // namespace kelo::components
