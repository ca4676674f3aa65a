#pragma once

#include "kelo_api/models/assessments/assessment.h"
#include "kelo_components/view_model/view_model.h"
#include "platform/clock.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// Answering one assessment, on its own page or inside the relief flow. The state holds the
// composed texts: "title", "question" (plain) and "questionPieces" ({text, side}),
// "directions", "actionText", "inputKey", whether the action is offered ("actionVisible")
// or busy, and "input" (see inputViewOf).
//
// With `customAction` set the action hands the answers to `customActionRequested` instead
// of submitting them. The assessment is set once, when the content is made.
class AssessmentContentModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant assessment READ assessment WRITE setAssessment)
    Q_PROPERTY(bool customAction MEMBER m_customAction)

public:
    QVariant assessment() const { return QVariant::fromValue(m_assessment); }
    void setAssessment(const QVariant& assessment);

    Q_INVOKABLE void addAnswer(const QString& value);
    Q_INVOKABLE void act();
    Q_INVOKABLE void openInfo();

signals:
    // The answers so far, as the service would take them.
    void customActionRequested(const QVariantMap& values);

protected:
    QVariantMap buildState() override;
    void onAttached() override;

private:
    api::Assessment m_assessment;
    bool m_customAction = false;
    // Opens the information sheet by itself shortly after the content is first shown.
    platform::Timer m_infoTimer;
};

} // namespace kelo::components
