/*
 * Pushes state changes through a network of elements and decides when unused ones are dropped. A
 * change enters through stateChanged or invalidate, queues the affected dependents as dirty, and
 * reaches flush, which rebuilds them one by one and then tells listeners. Each rebuild ends the
 * previous build first, so edges, depth and owned subscriptions are collected anew while the build
 * runs. Edges and dependents are raw pointers, so both ends have to be unlinked before an element
 * goes away, while the queues hold weak pointers and tolerate elements that vanish.
 */
#include "reactive/graph.h"

#include "reactive/container.h"

#include <algorithm>

namespace kelo::reactive {

// Must agree with sameIdentity: equal origins with equal keys give equal hashes. Members of one
// family share the origin, so only the key's hash mixed in here spreads them out.
std::size_t ProviderBase::identityHash() const {
    const std::size_t base = std::hash<const void*>{}(m_origin);
    return m_key ? base ^ (m_key->hash() + 0x9e3779b97f4a7c15ULL + (base << 6) + (base >> 2)) : base;
}

bool ProviderBase::sameIdentity(const ProviderBase& other) const {
    if (m_origin != other.m_origin) {
        return false;
    }
    // With equal origins, a keyed and a keyless provider still differ; two keyless ones match.
    if (!m_key || !other.m_key) {
        return !m_key && !other.m_key;
    }
    return m_key->equals(*other.m_key);
}

void Subscription::cancel() {
    if (!m_slot) {
        return;
    }
    // Cleared before removal because flush walks a copy of the listener list and checks this flag,
    // so a listener cancelled in mid-round is no longer called.
    m_slot->active = false;
    if (auto element = m_element.lock()) {
        element->owner().graph().removeListener(*element, m_slot.get());
    }
    m_slot.reset();
    m_element.reset();
}

void ElementBase::publishChange() { m_owner->graph().stateChanged(*this); }

void Graph::rebuild(ElementBase& element) {
    if (element.m_building) {
        throw CircularDependencyError("provider '" + element.provider().options().name +
                                      "' depends on itself");
    }
    // Callbacks run by endBuild or the build itself may release other references to the element.
    const auto keepAlive = element.shared_from_this();
    endBuild(element);
    element.m_dirty = false;
    // Depth starts over at 0 and grows as the build adds its dependencies, so a source no longer
    // watched stops counting.
    element.m_depth = 0;
    element.m_building = true;
    // Taken after endBuild has raised the generation, so this handle carries the number of the new
    // build.
    Ref ref(keepAlive, element.m_generation);
    bool changed = false;
    try {
        changed = element.performBuild(ref);
    } catch (...) {
        element.m_building = false;
        throw;
    }
    element.m_building = false;
    // Dependents stayed attached during the build and may now be too shallow for the new depth.
    raiseDepth(element);
    if (changed && element.used()) {
        stateChanged(element);
    }
}

void Graph::ensureFresh(ElementBase& element) {
    if (element.m_dirty && !element.m_building) {
        rebuild(element);
    }
}

void Graph::invalidate(ElementBase& element) {
    if (element.used()) {
        enqueueDirty(element);
        flush();
        return;
    }
    // Reached only without listeners or dependents, so an auto-dispose element can go at once.
    if (element.provider().options().autoDispose) {
        dispose(element);
        return;
    }
    // Nobody looks at it: drop what the current build holds now, rebuild on the next read.
    endBuild(element);
    element.m_dirty = true;
}

void Graph::stateChanged(ElementBase& element) {
    // Several changes before listeners are told leave one entry, hence one notification per
    // listener.
    if (!element.m_changedThisRound) {
        element.m_changedThisRound = true;
        m_changed.push_back(element.weak_from_this());
    }
    markDependentsDirty(element);
    flush();
}

void Graph::addDependency(ElementBase& dependent, ElementBase& source, std::function<bool()> selection,
                          bool afresh) {
    // One edge per source, however often it is watched: a whole-value watch and narrowed ones are
    // merged into it.
    auto edge = std::find_if(dependent.m_dependencies.begin(), dependent.m_dependencies.end(),
                             [&](const detail::Edge& e) { return e.source == &source; });
    if (edge == dependent.m_dependencies.end()) {
        dependent.m_dependencies.push_back(detail::Edge{&source, false, {}});
        source.m_dependents.push_back(&dependent);
        edge = std::prev(dependent.m_dependencies.end());
    }
    edge->afresh = edge->afresh || afresh;
    if (selection) {
        edge->selections.push_back(std::move(selection));
    } else {
        edge->plain = true;
    }
    // Watching sources of depth 0 and 2 gives max(0, 0 + 1) = 1, then max(1, 2 + 1) = 3.
    dependent.m_depth = std::max(dependent.m_depth, source.m_depth + 1);
}

void Graph::addListener(ElementBase& element, std::shared_ptr<detail::ListenerSlot> slot) {
    element.m_listeners.push_back(std::move(slot));
}

void Graph::removeListener(ElementBase& element, const detail::ListenerSlot* slot) {
    std::erase_if(element.m_listeners, [slot](const auto& s) { return s.get() == slot; });
    if (!element.used()) {
        scheduleDisposalCheck(element);
    }
}

void Graph::dispose(ElementBase& element) {
    if (element.m_disposed) {
        return;
    }
    const auto keepAlive = element.shared_from_this();
    // Set first, so a callback that leads back here returns at once.
    element.m_disposed = true;
    endBuild(element);
    element.onDisposed();
    for (auto& slot : element.m_listeners) {
        slot->active = false;
    }
    element.m_listeners.clear();
    // Dependents keep their state but lose their edge, which would otherwise point at a destroyed
    // element.
    for (ElementBase* dependent : element.m_dependents) {
        std::erase_if(dependent->m_dependencies, [&](const detail::Edge& e) { return e.source == &element; });
    }
    element.m_dependents.clear();
    element.owner().forget(element);
}

void Graph::scheduleDisposalCheck(ElementBase& element) {
    if (!element.provider().options().autoDispose || element.m_disposed) {
        return;
    }
    m_disposalCandidates.push_back(element.weak_from_this());
    // One posted call serves all candidates gathered until it runs.
    if (!m_disposalPosted) {
        m_disposalPosted = true;
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_disposalPosted = false;
                disposeUnused();
            },
            Qt::QueuedConnection);
    }
}

void Graph::disposeUnused() {
    // Dropping an element detaches it from its sources, which may queue them as new candidates;
    // the loop goes on until such a chain is used up.
    while (!m_disposalCandidates.empty()) {
        auto candidates = std::move(m_disposalCandidates);
        m_disposalCandidates.clear();
        for (auto& weak : candidates) {
            auto element = weak.lock();
            // Checked again because the element may have gained a listener or dependent since it
            // was queued.
            if (element && !element->m_disposed && !element->used()) {
                dispose(*element);
            }
        }
    }
}

void Graph::markDependentsDirty(ElementBase& source) {
    const auto dependents = source.m_dependents;
    for (ElementBase* dependent : dependents) {
        auto edge = std::find_if(dependent->m_dependencies.begin(), dependent->m_dependencies.end(),
                                 [&](const detail::Edge& e) { return e.source == &source; });
        if (edge == dependent->m_dependencies.end()) {
            continue;
        }
        bool dirty = edge->plain;
        for (auto& selectionChanged : edge->selections) {
            // Every selection runs, so each remembers the field it now sees.
            dirty = selectionChanged() || dirty;
        }
        if (dirty) {
            // Kept until the build asks for it, so one afresh edge is enough even if other sources
            // also changed.
            dependent->m_startAfresh = dependent->m_startAfresh || edge->afresh;
            enqueueDirty(*dependent);
        }
    }
}

void Graph::enqueueDirty(ElementBase& element) {
    if (!element.m_dirty) {
        element.m_dirty = true;
        m_dirty.push_back(element.weak_from_this());
    }
}

void Graph::endBuild(ElementBase& element) {
    // Async outcomes carrying the old number are ignored from here on.
    ++element.m_generation;
    // Moved out before running, so each callback runs once even if one of them ends the build
    // again.
    auto callbacks = std::move(element.m_onDispose);
    element.m_onDispose.clear();
    for (auto& callback : callbacks) {
        callback();
    }
    element.m_ownedSubscriptions.clear();
    detachFromSources(element);
}

void Graph::detachFromSources(ElementBase& element) {
    const auto edges = std::move(element.m_dependencies);
    element.m_dependencies.clear();
    for (const auto& edge : edges) {
        std::erase(edge.source->m_dependents, &element);
        // During a rebuild a source may be unused only until it is watched again, so it is queued
        // for a later check instead of being dropped here.
        if (!edge.source->used()) {
            scheduleDisposalCheck(*edge.source);
        }
    }
}

void Graph::raiseDepth(ElementBase& element) {
    for (ElementBase* dependent : element.m_dependents) {
        // If the element rises to 3, a dependent at 2 becomes 4 and passes that on; one already at
        // 5 stops the walk.
        if (dependent->m_depth <= element.m_depth) {
            dependent->m_depth = element.m_depth + 1;
            raiseDepth(*dependent);
        }
    }
}

void Graph::flush() {
    // Calls made from builds or listeners only leave their work in the queues, which the outer
    // call drains.
    if (m_flushing) {
        return;
    }
    m_flushing = true;
    struct Done {
        bool& flag;
        // Resets the flag on exceptions too; otherwise every later flush would return early.
        ~Done() { flag = false; }
    } done{m_flushing};

    for (;;) {
        while (!m_dirty.empty()) {
            // The comparison below dereferences each locked pointer, so expired entries must go
            // first.
            std::erase_if(m_dirty, [](const auto& weak) { return weak.expired(); });
            if (m_dirty.empty()) {
                break;
            }
            // Chosen anew each time, since a rebuild can queue elements or alter depths: with 1
            // and 3 waiting, rebuilding 1 may queue a 2, which then goes before 3.
            auto shallowest = std::min_element(m_dirty.begin(), m_dirty.end(), [](const auto& a, const auto& b) {
                return a.lock()->m_depth < b.lock()->m_depth;
            });
            auto element = shallowest->lock();
            m_dirty.erase(shallowest);
            // An element nobody looks at stays dirty and is rebuilt by its next read.
            if (element->m_dirty && !element->m_disposed && element->used()) {
                rebuild(*element);
            }
        }
        if (m_changed.empty()) {
            break;
        }
        // Strong references keep these elements alive while listeners run.
        std::vector<std::shared_ptr<ElementBase>> changed;
        for (auto& weak : m_changed) {
            if (auto element = weak.lock()) {
                changed.push_back(std::move(element));
            }
        }
        // Emptied before listeners run, so changes they make are collected for the next pass of
        // the outer loop.
        m_changed.clear();
        std::stable_sort(changed.begin(), changed.end(),
                         [](const auto& a, const auto& b) { return a->m_depth < b->m_depth; });
        for (auto& element : changed) {
            // Reset before the callbacks, so a listener that changes this same element queues it
            // again.
            element->m_changedThisRound = false;
            element->beginNotify();
            // Copied because a callback may add or cancel listeners; one added now is first called
            // in a later pass.
            const auto listeners = element->m_listeners;
            for (const auto& slot : listeners) {
                if (slot->active && !element->m_disposed) {
                    slot->onChange(*element);
                }
            }
            element->endNotify();
        }
    }
}

} // namespace kelo::reactive
