#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kelo::components {

// The state behind a KeloExpansionPanelList: which panel is open, by value. A panel is
// open exactly when its value equals the open panel's value, so at most one value is
// open at a time.
class KeloExpansionPanelListState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The panels' values, in panel order.
    Q_PROPERTY(QList<int> values READ values WRITE setValues NOTIFY valuesChanged)
    // The open panel's value, or undefined when every panel is folded.
    Q_PROPERTY(QVariant currentOpenValue READ currentOpenValue NOTIFY currentOpenValueChanged)

public:
    explicit KeloExpansionPanelListState(QObject* parent = nullptr);

    const QList<int>& values() const { return m_values; }
    void setValues(const QList<int>& values);
    QVariant currentOpenValue() const;

    Q_INVOKABLE bool isOpen(int index) const;
    // Pressing panel `index`: every other panel that shares the open value is reported
    // closed first, then the pressed panel opens (or closes, when it was the open one)
    // and is reported with its new state.
    Q_INVOKABLE void press(int index);

signals:
    void valuesChanged();
    void currentOpenValueChanged();
    // One per panel that opened or closed, in the order they did.
    void expansion(int index, bool isExpanded);

private:
    QList<int> m_values;
    std::optional<int> m_currentOpenValue;
};

} // namespace kelo::components
