#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The questions of one series: "phase" (data or error), "title" ("QUESTION 2/5"),
// "question", "actionText", "actionVisible", "busy", "inputKey", "selectedValue" and
// "input" (see inputViewOf).
class AssessmentSeriesPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int serieId MEMBER m_serieId)

public:
    Q_INVOKABLE void addAnswer(const QString& value);
    // "Continue" on every question but the last, "Complete" there; submits once every
    // question has an answer.
    Q_INVOKABLE void act();
    // Question 1 closes the page; later questions step back.
    Q_INVOKABLE void back();

protected:
    QVariantMap buildState() override;
    void onAttached() override;

private:
    int m_serieId = 0;
};

} // namespace kelo::components
