/*
 * Loads one information page by id through its provider and maps the result to the error, loading
 * or data phase, with the page's texts included only for data.
 */
#include "kelo_components/features/relief/view/relief_info_page_model.h"

#include "kelo_components/features/relief/provider/relief_flow_controller.h"

namespace kelo::components {

namespace {
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

QVariantMap ReliefInfoPageModel::buildState() {
    const auto page = watch(getInfoPageProvider(m_infoPageId));
    // Checked first, so an error wins even if a value is held as well.
    if (page.hasError())
        return {{QStringLiteral("phase"), QStringLiteral("error")}};
    // Points into the local `page`; the texts are copied into Qt strings before it goes out of
    // scope.
    const api::InfoPage* loaded = page.valueOrNull();
    if (!loaded)
        return {{QStringLiteral("phase"), QStringLiteral("loading")}};
    return {{QStringLiteral("phase"), QStringLiteral("data")},
            {QStringLiteral("infoPage"), QVariantMap{{QStringLiteral("headerText"), qs(loaded->headerText)},
                                                     {QStringLiteral("bodyText"), qs(loaded->bodyText)},
                                                     {QStringLiteral("buttonLabel"), qs(loaded->buttonLabel)},
                                                     {QStringLiteral("imageUrl"), qs(loaded->imageUrl)}}}};
}

} // namespace kelo::components
