#pragma once

#include "kelo_components/view_model/view_model.h"
#include "platform/clock.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The relief pages' call to action waits a moment before it shows, on the module clock so
// that virtual time drives it too.
//
// state: {revealed}
class ReliefRevealModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int delay MEMBER m_delayMs)

public:
    using ViewModel::ViewModel;

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    int m_delayMs = 500;
    bool m_revealed = false;
    platform::Timer m_timer;
};

} // namespace kelo::components
