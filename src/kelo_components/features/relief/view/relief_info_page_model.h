#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// ReliefInfoPage: one information page of the flow by id.
//
// state: {phase: "loading" | "error" | "data", infoPage: {headerText, bodyText,
//         buttonLabel, imageUrl}}
class ReliefInfoPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int infoPageId MEMBER m_infoPageId)

protected:
    QVariantMap buildState() override;

private:
    int m_infoPageId = 0;
};

} // namespace kelo::components
