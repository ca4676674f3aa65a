#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// One assessment by id: "phase" is loading, error or data; with data, "assessment" holds
// the record for AssessmentContent.
class AssessmentPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int assessmentId MEMBER m_assessmentId)

protected:
    QVariantMap buildState() override;

private:
    int m_assessmentId = 0;
};

} // namespace kelo::components
