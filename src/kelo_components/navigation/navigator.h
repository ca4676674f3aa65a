#pragma once

#include "kelo_components/navigation/routes.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelo::components {

namespace detail {
// Carries one route's result to whoever awaits it.
class RouteCompletion : public QObject {
    Q_OBJECT
public:
    void complete(const QVariant& result);
    bool isDone() const { return m_done; }
    const QVariant& result() const { return m_result; }
signals:
    void completed(const QVariant& result);

private:
    bool m_done = false;
    QVariant m_result;
};
} // namespace detail

// The route stack of one app root. The stack never becomes empty: the bottom route stays
// until the app root replaces the whole navigator. Every route removed without a result
// (replaced, popped past, or dropped with the navigator) completes with a null result, so
// an awaited dialog never hangs.
//
// As a list model (bottom first) it feeds RouteStack, which draws one item per route.
class Navigator : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the app root makes the navigator")
    Q_PROPERTY(int count READ count NOTIFY stackChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY stackChanged)
    Q_PROPERTY(QStringList routeNames READ routeNames NOTIFY stackChanged)
    // Routes below this index are covered by a page above them and need not be drawn.
    Q_PROPERTY(int coveringIndex READ coveringIndex NOTIFY stackChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, ScreenRole, ArgumentsRole, KindRole, KeyRole };

    explicit Navigator(Route initial, QObject* parent = nullptr);
    ~Navigator() override;

    int count() const { return static_cast<int>(m_entries.size()); }
    bool canPop() const { return m_entries.size() > 1; }
    QStringList routeNames() const;
    int coveringIndex() const;
    const Route& top() const { return m_entries.back().route; }
    // Tells the routes apart (the model's "key"): never reused, not even by another
    // navigator, so a screen of a stack being torn down is never taken for one of the new.
    std::uint64_t topKey() const { return m_entries.back().key; }
    std::vector<Route> routes() const;

    Q_INVOKABLE void push(const kelo::components::Route& route);
    // Completes with the value the route is popped with (null when it goes without one).
    QCoro::Task<QVariant> pushForResult(Route route);
    // Swaps the top route for another; the old one completes with a null result.
    Q_INVOKABLE void replace(const kelo::components::Route& route);
    // Swaps the topmost route with this name for another, wherever it lies: the routes
    // above it (the dialogs over a page) go with it, so nothing of the old page is left.
    // False, and nothing happens, when no route has the name.
    Q_INVOKABLE bool replaceNamed(const QString& name, const kelo::components::Route& route);
    // False, and nothing happens, when only the bottom route is left.
    Q_INVOKABLE bool pop(const QVariant& result = {});
    // Pops until the top route has this name, stopping at the bottom route.
    Q_INVOKABLE void popUntil(const QString& name);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void stackChanged();

private:
    struct Entry {
        Route route;
        std::uint64_t key;
        std::shared_ptr<detail::RouteCompletion> completion;
    };

    void append(Route route, std::shared_ptr<detail::RouteCompletion> completion);
    std::shared_ptr<detail::RouteCompletion> removeTop();
    // Removes the routes from `index` up; their completions, topmost first.
    std::vector<std::shared_ptr<detail::RouteCompletion>> removeFrom(int index);

    std::vector<Entry> m_entries;
};

} // namespace kelo::components
