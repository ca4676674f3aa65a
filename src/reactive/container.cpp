/*
 * Finds, builds and drops the elements that hold provider state, across a root container and its
 * nested scopes. A lookup climbs from the asking container to the one that owns the provider, then
 * searches that container's hash buckets; a miss creates an element, registers it and has the
 * graph build it. Scopes share the root's graph, which carries out rebuilds, disposal and listener
 * changes. Ref methods act on the element through a weak pointer and a generation number, so
 * handles from superseded builds are recognised.
 */
#include "reactive/container.h"

#include <algorithm>

namespace kelo::reactive {

Container::Container(std::vector<Override> overrides)
    : m_graph(std::make_shared<Graph>())
    , m_overrides(std::move(overrides)) {}

Container::Container(Container& parent, std::vector<Override> overrides)
    : m_graph(parent.m_graph)
    , m_parent(&parent)
    , m_overrides(std::move(overrides)) {}

Container::~Container() {
    // Copied so that the loop does not walk m_elements, which forget() erases from, and so that
    // the elements stay alive until the loop ends.
    std::vector<std::shared_ptr<ElementBase>> elements;
    for (auto& [hash, bucket] : m_elements) {
        elements.insert(elements.end(), bucket.begin(), bucket.end());
    }
    for (auto& element : elements) {
        m_graph->dispose(*element);
    }
}

void Container::invalidate(const ProviderBase& provider) {
    if (auto element = ownerOf(provider).find(provider)) {
        m_graph->invalidate(*element);
    }
}

void Container::invalidateMembers(const void* origin) {
    // Collected first: a rebuild may add elements while the members are invalidated.
    std::vector<std::shared_ptr<ElementBase>> members;
    // Goes upwards through the parents; members in child scopes are not reached.
    for (const Container* owner = this; owner; owner = owner->m_parent) {
        for (const auto& [hash, bucket] : owner->m_elements) {
            for (const auto& element : bucket) {
                if (element->provider().origin() == origin)
                    members.push_back(element);
            }
        }
    }
    for (const auto& member : members) {
        // Invalidating one member may have disposed of another collected here.
        if (!member->disposed())
            m_graph->invalidate(*member);
    }
}

bool Container::exists(const ProviderBase& provider) const {
    const Container* owner = this;
    while (!owner->ownsLocally(provider) && owner->m_parent) {
        owner = owner->m_parent;
    }
    return owner->find(provider) != nullptr;
}

std::shared_ptr<ElementBase> Container::element(const ProviderBase& provider) {
    Container& owner = ownerOf(provider);
    if (auto existing = owner.find(provider)) {
        // Reached again while its own build is still running, so the request closes a cycle.
        if (existing->building()) {
            throw CircularDependencyError("provider '" + provider.options().name + "' depends on itself");
        }
        m_graph->ensureFresh(*existing);
        return existing;
    }
    const Override* replacement = owner.overrideFor(provider);
    auto created = replacement ? replacement->makeElement(provider) : provider.createElement();
    // Owner, provider and bucket entry are set before the rebuild: a build that asks for its own
    // provider then finds this element instead of creating another without end.
    created->m_owner = &owner;
    created->m_provider = provider.clone();
    owner.m_elements[provider.identityHash()].push_back(created);
    m_graph->rebuild(*created);
    // Something that is read once and never watched must not live forever.
    m_graph->scheduleDisposalCheck(*created);
    return created;
}

Subscription Container::subscribe(const std::shared_ptr<ElementBase>& element,
                                  std::function<void(ElementBase&)> onChange) {
    // The graph and the returned Subscription share this slot.
    auto slot = std::make_shared<detail::ListenerSlot>(detail::ListenerSlot{std::move(onChange), true});
    m_graph->addListener(*element, slot);
    return Subscription(element, std::move(slot));
}

Container& Container::ownerOf(const ProviderBase& provider) {
    Container* owner = this;
    while (!owner->ownsLocally(provider) && owner->m_parent) {
        owner = owner->m_parent;
    }
    return *owner;
}

// The root owns whatever reaches it. A scope looks at its own overrides and the directly listed
// dependencies: if it overrides A, B listing A lives here, but C, not overridden and listing only
// B, goes to the parent.
bool Container::ownsLocally(const ProviderBase& provider) const {
    if (!m_parent || overrideFor(provider)) {
        return true;
    }
    const auto& dependencies = provider.options().dependencies;
    return std::any_of(dependencies.begin(), dependencies.end(), [this](const void* origin) {
        return std::any_of(m_overrides.begin(), m_overrides.end(),
                           [origin](const Override& o) { return o.origin == origin; });
    });
}

const Override* Container::overrideFor(const ProviderBase& provider) const {
    auto it = std::find_if(m_overrides.begin(), m_overrides.end(),
                           [&](const Override& o) { return o.origin == provider.origin(); });
    return it == m_overrides.end() ? nullptr : &*it;
}

std::shared_ptr<ElementBase> Container::find(const ProviderBase& provider) const {
    auto bucket = m_elements.find(provider.identityHash());
    if (bucket == m_elements.end()) {
        return nullptr;
    }
    // Different providers can share a hash, so sameIdentity decides.
    for (const auto& element : bucket->second) {
        if (element->provider().sameIdentity(provider)) {
            return element;
        }
    }
    return nullptr;
}

void Container::forget(ElementBase& element) {
    auto bucket = m_elements.find(element.provider().identityHash());
    if (bucket == m_elements.end()) {
        return;
    }
    std::erase_if(bucket->second, [&](const auto& e) { return e.get() == &element; });
    if (bucket->second.empty()) {
        m_elements.erase(bucket);
    }
}

void Ref::invalidateSelf() const {
    if (auto self = current()) {
        self->owner().graph().invalidate(*self);
    }
}

void Ref::onDispose(std::function<void()> callback) const {
    if (auto self = current()) {
        self->m_onDispose.push_back(std::move(callback));
    } else {
        // The build this belongs to is already over: release at once.
        callback();
    }
}

// Uses the weak pointer and not current(), so a stale Ref can still read while its element exists.
Container& Ref::container() const {
    auto self = m_element.lock();
    if (!self) {
        throw std::logic_error("provider used after its container was destroyed");
    }
    return self->owner();
}

// A Ref made for generation 3 gets null once the element is at generation 4.
std::shared_ptr<ElementBase> Ref::current() const {
    auto self = m_element.lock();
    if (!self || self->disposed() || self->generation() != m_generation) {
        return nullptr;
    }
    return self;
}

void Ref::checkNotSelf(const ElementBase& self, const ElementBase& source) {
    if (&self == &source) {
        throw CircularDependencyError("provider '" + self.provider().options().name + "' watches itself");
    }
}

} // namespace kelo::reactive
