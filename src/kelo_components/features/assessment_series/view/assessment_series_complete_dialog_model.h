#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// After a whole series was submitted: its name and picture, and the way back to the list.
class AssessmentSeriesCompleteDialogModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The series entry: id, name, thumbnailUrl.
    Q_PROPERTY(QVariantMap assessmentInfo MEMBER m_assessmentInfo)

public:
    // Closes the dialog and the series page under it.
    Q_INVOKABLE void seeAll();

protected:
    QVariantMap buildState() override;

private:
    QVariantMap m_assessmentInfo;
};

} // namespace kelo::components
