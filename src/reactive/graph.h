#pragma once

#include "reactive/element.h"

#include <QObject>

#include <memory>
#include <vector>

namespace kelo::reactive {

// The change propagation shared by a container and all its scopes.
//
// A change marks the direct dependents dirty; dirty elements are rebuilt in order of
// depth (an element is deeper than everything it watches), so each rebuild sees its
// inputs final and a diamond's bottom is rebuilt once. Only after every rebuild has run
// are listeners told, shallowest first: nobody observes a half-updated graph. Changes
// made while this runs (by listeners, by builds) join the same round.
class Graph {
public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Builds a new element or rebuilds a dirty one in place.
    void rebuild(ElementBase& element);
    // Makes sure a read sees an up-to-date state.
    void ensureFresh(ElementBase& element);
    void invalidate(ElementBase& element);
    // The element's state was replaced outside of its build.
    void stateChanged(ElementBase& element);

    void addDependency(ElementBase& dependent, ElementBase& source, std::function<bool()> selection,
                       bool afresh = false);
    void addListener(ElementBase& element, std::shared_ptr<detail::ListenerSlot> slot);
    void removeListener(ElementBase& element, const detail::ListenerSlot* slot);

    // Drops the element now: onDispose callbacks, edges, pending async work.
    void dispose(ElementBase& element);
    // Auto-dispose elements are dropped on the next turn of the event loop, so that a
    // screen replaced by another which watches the same provider does not reload it.
    void scheduleDisposalCheck(ElementBase& element);
    void disposeUnused();

private:
    void markDependentsDirty(ElementBase& source);
    void enqueueDirty(ElementBase& element);
    void detachFromSources(ElementBase& element);
    void endBuild(ElementBase& element);
    void raiseDepth(ElementBase& element);
    void flush();

    std::vector<std::weak_ptr<ElementBase>> m_dirty;
    std::vector<std::weak_ptr<ElementBase>> m_changed;
    std::vector<std::weak_ptr<ElementBase>> m_disposalCandidates;
    bool m_flushing = false;
    bool m_disposalPosted = false;
    QObject m_context; // posted disposal checks die with the graph
};

} // namespace kelo::reactive
