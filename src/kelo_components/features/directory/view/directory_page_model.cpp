/*
 * Each call pushes its page onto the navigator's stack, and does nothing while there is no
 * navigator.
 */
#include "kelo_components/features/directory/view/directory_page_model.h"

#include "kelo_components/navigation/routes.h"

namespace kelo::components {

void DirectoryPageModel::openAssessments() {
    if (auto* stack = navigator())
        stack->push(routes::assessments());
}

void DirectoryPageModel::openPrescriptions() {
    if (auto* stack = navigator())
        stack->push(routes::prescriptions());
}

} // namespace kelo::components
