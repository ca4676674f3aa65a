#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The grouped list: "phase" (loading, error or data), "counter" ("1/5 complete") and
// "categories", each {name, entries: [{title, description, imageUrl, isComplete}]}. Keeps
// the list alive for the pages and dialogs opened over it.
class AssessmentsPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // Counts a start for any entry tapped, then opens its assessment or series page.
    Q_INVOKABLE void openEntry(int categoryIndex, int entryIndex);

protected:
    QVariantMap buildState() override;
};

} // namespace kelo::components
