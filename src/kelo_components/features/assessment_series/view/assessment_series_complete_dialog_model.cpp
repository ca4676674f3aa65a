/*
 * Turns the series entry it is given into an upper-cased title and a picture address; a key
 * missing from the map gives an empty string, not a failure.
 */
#include "kelo_components/features/assessment_series/view/assessment_series_complete_dialog_model.h"

namespace kelo::components {

QVariantMap AssessmentSeriesCompleteDialogModel::buildState() {
    return {{"title", m_assessmentInfo.value("name").toString().toUpper()},
            {"thumbnailUrl", m_assessmentInfo.value("thumbnailUrl").toString()}};
}

void AssessmentSeriesCompleteDialogModel::seeAll() {
    // The dialog goes, then the finished series' page.
    if (auto* stack = navigator())
        stack->pop();
    closePage();
}

} // namespace kelo::components
