/*
 * Keeps the routes of one app root in a vector, shows them to views as list rows, and hands each
 * removed route's result to the coroutine awaiting it. After construction, changes go through
 * append, removeTop or removeFrom, which wrap the vector change in the model's row notifications.
 * The public methods then emit stackChanged and only afterwards complete what was removed. A
 * RouteCompletion is shared by the stack entry and the awaiting coroutine, so neither depends on
 * the other's lifetime.
 */
#include "kelo_components/navigation/navigator.h"

#include <QCoroSignal>
#include <algorithm>
#include <iterator>
#include <utility>

namespace kelo::components {

namespace detail {
void RouteCompletion::complete(const QVariant& result) {
    if (m_done)
        return;
    // Set before the signal goes out, because a coroutine resumed by it may already look at this
    // state; later calls return above, so the first result stands.
    m_done = true;
    m_result = result;
    emit completed(result);
}
} // namespace detail

namespace {
std::uint64_t nextRouteKey() {
    // One counter serves every navigator in the process. The first route gets 0, so 0 is a real
    // key and cannot mean "no route".
    static std::uint64_t next = 0;
    return next++;
}

// The completion is taken by value so that the coroutine keeps the signal's sender alive while
// suspended. The signal fires once, hence the look at isDone before waiting for it.
QCoro::Task<QVariant> resultOf(std::shared_ptr<detail::RouteCompletion> completion) {
    if (completion->isDone())
        co_return completion->result();
    co_return co_await qCoro(completion.get(), &detail::RouteCompletion::completed);
}
} // namespace

Navigator::Navigator(Route initial, QObject* parent)
    : QAbstractListModel(parent) {
    m_entries.push_back(Entry{std::move(initial), nextRouteKey(), nullptr});
}

Navigator::~Navigator() {
    // Awaiting coroutines resume here; they must not come back to this navigator.
    auto entries = std::move(m_entries);
    // The member vector is empty by now, so a resumed coroutine that called top() would read past
    // its end.
    for (auto& entry : entries) {
        if (entry.completion)
            entry.completion->complete({});
    }
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (const auto& entry : m_entries)
        names << entry.route.name;
    return names;
}

int Navigator::coveringIndex() const {
    // Index 0 is the fallback whatever its kind. For page, page, dialog the loop skips the dialog
    // at 2 and returns 1, so both upper routes are drawn.
    for (int i = count() - 1; i > 0; --i) {
        const RouteKind kind = m_entries[static_cast<std::size_t>(i)].route.kind;
        if (kind == RouteKind::page || kind == RouteKind::fullScreenDialog)
            return i;
    }
    return 0;
}

std::vector<Route> Navigator::routes() const {
    std::vector<Route> result;
    for (const auto& entry : m_entries)
        result.push_back(entry.route);
    return result;
}

void Navigator::append(Route route, std::shared_ptr<detail::RouteCompletion> completion) {
    beginInsertRows({}, count(), count());
    m_entries.push_back(Entry{std::move(route), nextRouteKey(), std::move(completion)});
    endInsertRows();
}

// Needs a non-empty stack. The completion goes back to the caller, who completes it after
// announcing the change.
std::shared_ptr<detail::RouteCompletion> Navigator::removeTop() {
    beginRemoveRows({}, count() - 1, count() - 1);
    Entry removed = std::move(m_entries.back());
    m_entries.pop_back();
    endRemoveRows();
    return std::move(removed.completion);
}

std::vector<std::shared_ptr<detail::RouteCompletion>> Navigator::removeFrom(int index) {
    std::vector<std::shared_ptr<detail::RouteCompletion>> removed;
    // An index equal to count() would announce a row range ending before it starts. Index 0 is
    // accepted and empties the stack, so the caller must append afterwards.
    if (index >= count())
        return removed;
    beginRemoveRows({}, index, count() - 1);
    while (count() > index) {
        removed.push_back(std::move(m_entries.back().completion));
        m_entries.pop_back();
    }
    endRemoveRows();
    return removed;
}

void Navigator::push(const Route& route) {
    append(route, nullptr);
    emit stackChanged();
}

QCoro::Task<QVariant> Navigator::pushForResult(Route route) {
    auto completion = std::make_shared<detail::RouteCompletion>();
    append(std::move(route), completion);
    emit stackChanged();
    // A slot on stackChanged may already have popped the route; resultOf then finds the completion
    // done and returns its result at once.
    return resultOf(std::move(completion));
}

// Results are delivered only once the stack is consistent again: an awaiting coroutine
// resumes right away and may navigate on.
void Navigator::replace(const Route& route) {
    const auto replaced = removeTop();
    append(route, nullptr);
    emit stackChanged();
    if (replaced)
        replaced->complete({});
}

bool Navigator::replaceNamed(const QString& name, const Route& route) {
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [&](const Entry& entry) { return entry.route.name == name; });
    if (found == m_entries.rend())
        return false;
    // Turns the reverse iterator into a forward index: with four routes and a match at index 1,
    // the distance to rend() is 2, and 2 - 1 gives 1.
    const auto replaced = removeFrom(static_cast<int>(std::distance(found, m_entries.rend())) - 1);
    append(route, nullptr);
    emit stackChanged();
    for (const auto& completion : replaced) {
        if (completion)
            completion->complete({});
    }
    return true;
}

bool Navigator::pop(const QVariant& result) {
    if (!canPop())
        return false;
    const auto popped = removeTop();
    emit stackChanged();
    if (popped)
        popped->complete(result);
    return true;
}

void Navigator::popUntil(const QString& name) {
    std::vector<std::shared_ptr<detail::RouteCompletion>> popped;
    // Each route leaves as its own row removal, but stackChanged follows once for all. A name that
    // is nowhere in the stack pops everything above the bottom route.
    while (canPop() && top().name != name)
        popped.push_back(removeTop());
    if (popped.empty())
        return;
    emit stackChanged();
    for (const auto& completion : popped) {
        if (completion)
            completion->complete({});
    }
}

int Navigator::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant Navigator::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return entry.route.name;
    case ScreenRole:
        return entry.route.screen;
    case ArgumentsRole:
        return entry.route.arguments;
    case KindRole:
        return entry.route.kindValue();
    case KeyRole:
        // The cast gives the variant the same type as RouteScope's key property.
        return QVariant::fromValue(static_cast<qulonglong>(entry.key));
    default:
        return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const {
    return {{NameRole, "name"},
            {ScreenRole, "screen"},
            {ArgumentsRole, "routeArguments"},
            {KindRole, "kind"},
            {KeyRole, "key"}};
}

} // namespace kelo::components
