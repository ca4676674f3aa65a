#include "kelo_components/features/health_score/view/health_score_page_model.h"

#include "kelo_components/features/health_score/provider/health_score_controller.h"

#include <QColor>
#include <algorithm>
#include <string>

namespace kelo::components {

namespace {

// More flags than this offer the expand control.
constexpr int kCollapsedUpTo = 4;

struct FlagLook {
    QColor color;
    // What a screen reader says of the square: the colour must not be the only sign.
    QString word;
};

FlagLook flagLook(const std::string& status) {
    if (status == "RED")
        return {QColor::fromRgba(0xFFF05449), QStringLiteral("Red flag")};
    if (status == "YELLOW")
        return {QColor::fromRgba(0xFFF1E643), QStringLiteral("Yellow flag")};
    if (status == "GREEN")
        return {QColor::fromRgba(0xFF38BFA7), QStringLiteral("Green flag")};
    return {QColor(Qt::black), QStringLiteral("No flag")};
}

} // namespace

QVariantMap HealthScorePageModel::buildState() {
    const auto current = watch(health_score::healthScoreControllerProvider);
    if (current.isLoading())
        return {{"phase", "loading"}};
    if (current.hasError() || !current.hasValue())
        return {{"phase", "error"}};

    const health_score::HealthScoreState& state = current.value();
    QVariantList rows;
    for (std::size_t i = 0; i < state.userBodyFlags.size(); ++i) {
        const health_score::UserBodyFlag& flag = state.userBodyFlags[i];
        const FlagLook look = flagLook(flag.status);
        rows.append(QVariantMap{{"label", QString::fromStdString(flag.label)},
                                {"color", look.color},
                                {"status", look.word},
                                {"beige", i % 2 == 0}});
    }
    // The ring cannot draw outside 0..100; the number shows what the service sent.
    const double progress = std::clamp(state.score, 0, 100) / 100.0;
    return {{"phase", "data"},
            {"score", QString::number(state.score)},
            {"progress", progress},
            {"seeAll", m_seeAll},
            {"canExpand", state.totalBodyFlags > kCollapsedUpTo},
            {"toggleText", m_seeAll ? "SEE LESS" : "SEE ALL"},
            {"toggleIcon", m_seeAll ? "assets/icon_arrow_up.svg" : "assets/icon_arrow_down.svg"},
            {"rows", rows}};
}

void HealthScorePageModel::onAttached() {
    // A reload (another user id) draws the screen afresh, collapsed. Heard here rather than
    // in buildState, which may only see the load after it has finished.
    listen(health_score::healthScoreControllerProvider, [this](const auto&, const auto& next) {
        if (next.isLoading())
            m_seeAll = false;
    });
}

void HealthScorePageModel::toggleSeeAll() {
    if (!isAttached() || state().value("phase") != "data")
        return;
    m_seeAll = !m_seeAll;
    rebuild();
    container().notifier(health_score::healthScoreControllerProvider)->setList(m_seeAll);
}

} // namespace kelo::components
