#pragma once

#include "kelo_api/models/assessments/assessment.h"
#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// After one assessment was submitted. "allDone" when the host opened the module on this
// very assessment; otherwise "nextAssessmentId" (-1 for none) decides whether "Continue"
// is offered next to "See All Assessments".
class AssessmentCompleteDialogModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant assessment READ assessment WRITE setAssessment)

public:
    QVariant assessment() const { return QVariant::fromValue(m_assessment); }
    void setAssessment(const QVariant& assessment);

    Q_INVOKABLE void allDone();
    Q_INVOKABLE void continueToNext();
    Q_INVOKABLE void seeAll();

protected:
    QVariantMap buildState() override;

private:
    api::Assessment m_assessment;
};

} // namespace kelo::components
