#pragma once

#include "kelo_components/view_model/view_model.h"
#include "reactive/reactive.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kelo::workout {

// One mini of a list. It lives in a scope of its own where currentMiniWorkoutProvider is
// its template: what it shows and what it opens come from there. State: "name",
// "imageUrl", "duration" ("N min") and "description".
class WorkoutItemModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant workoutTemplate READ workoutTemplate WRITE setWorkoutTemplate)

public:
    explicit WorkoutItemModel(QObject* parent = nullptr);
    ~WorkoutItemModel() override;

    QVariant workoutTemplate() const { return m_template; }
    void setWorkoutTemplate(const QVariant& workoutTemplate) { m_template = workoutTemplate; }

    void componentComplete() override;
    // Binds to the item's own scope inside `container`.
    void attachScoped(reactive::Container& container, components::Navigator* navigator);

    // Selects this mini and opens the loading page, which generates a workout from it.
    Q_INVOKABLE void open();

protected:
    QVariantMap buildState() override;

private:
    QVariant m_template;
    std::unique_ptr<reactive::Container> m_scope;
};

} // namespace kelo::workout
