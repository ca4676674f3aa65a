#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The item RouteStack makes for each route. Only the top route is reached by assistive
// technology and by the keyboard: a dialog drawn over a page leaves the page visible, and
// a screen reader or a Tab press that reached the page's buttons would work the page
// behind the dialog.
//
// While not `active`, the layer shows assistive technology no children at all (an item's
// own hiding flags would only lift its children one level up); while active, it is a pane,
// or for a dialog a modal dialog named by the first heading inside it. Tab and Backtab
// pass over the controls of inactive layers (KeyboardNavigation).
class RouteLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool dialog READ isDialog WRITE setDialog NOTIFY dialogChanged)

public:
    explicit RouteLayer(QQuickItem* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isDialog() const { return m_dialog; }
    void setDialog(bool dialog);

    // The dialog's title: the text of the first heading inside, in reading order.
    QString title() const;

signals:
    void activeChanged();
    void dialogChanged();

protected:
    // The first layer in a window puts the window's Tab handling in place.
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    bool m_active = false;
    bool m_dialog = false;
};

} // namespace kelo::components
