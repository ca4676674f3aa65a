#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::workout {

// The session builder: "phase" (loading, error or data); with data, "questions", one per
// question in order, each {id, type, icon, question, answersSelected, answered, enabled,
// multipleChoice, answers: [{id, description, selected}]}; "buildEnabled"; and "listKey",
// which changes with every build so the question list is drawn anew, every tile closed.
class SessionBuilderPageModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // A tap on an answer as it is shown now.
    Q_INVOKABLE void toggleAnswer(int questionId, int answerId);
    // "BUILD SESSION": a new workout from the answers alone, on the loading page.
    Q_INVOKABLE void buildSession();

protected:
    QVariantMap buildState() override;

private:
    int m_builds = 0;
};

} // namespace kelo::workout
