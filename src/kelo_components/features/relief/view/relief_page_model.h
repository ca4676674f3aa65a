#pragma once

#include "kelo_components/features/relief/widgets/relief_reveal_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// ReliefPage, the introduction to a relief flow. state: {revealed}
class ReliefPageModel : public ReliefRevealModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int reliefId MEMBER m_reliefId)

public:
    using ReliefRevealModel::ReliefRevealModel;

    // The flow page takes this page's place: going back never returns here.
    Q_INVOKABLE void getStarted();
    Q_INVOKABLE void leave();

private:
    int m_reliefId = 0;
};

} // namespace kelo::components
