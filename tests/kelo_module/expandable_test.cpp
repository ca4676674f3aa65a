/*
 * Tests the two rules for lists that open and close: tiles, where a limit decides how many stay
 * open, and panels, where the open one is remembered by its value. Tiles go through their own
 * controller first and the list's rule second, while panels take a press directly and report
 * changes through a signal. The panel tests compare the whole sequence of reports, so order counts
 * as much as content.
 */
#include "kelo_components/common_widgets/expandable/expanded_tile_list_state.h"
#include "kelo_components/common_widgets/expandable/kelo_expansion_panel_list_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kelo::components {
namespace {

// The third notification comes from collapsing a tile that is already folded, so listeners must
// not take a change signal as proof that the state differs.
TEST(ExpandedTileControllerTest, ToggleFlipsAndCollapseFoldsEachNotifying) {
    ExpandedTileController controller;
    QSignalSpy changes(&controller, &ExpandedTileController::changed);
    EXPECT_FALSE(controller.isExpanded());
    controller.toggle();
    EXPECT_TRUE(controller.isExpanded());
    controller.collapse();
    EXPECT_FALSE(controller.isExpanded());
    controller.collapse();
    EXPECT_FALSE(controller.isExpanded());
    EXPECT_EQ(changes.count(), 3);
}

class ExpandedTileListStateTest : public ::testing::Test {
protected:
    ExpandedTileListState list;

    void SetUp() override { list.setItemCount(3); }
    // What a tile does on a tap: toggle its own controller, then run the list's rule.
    void tap(int index) {
        // The toggle must come first, since the list's rule acts on a tile whose state has already
        // changed.
        list.controller(index)->toggle();
        list.tileToggled(index);
    }
    std::vector<bool> expanded() const {
        return {list.controller(0)->isExpanded(), list.controller(1)->isExpanded(),
                list.controller(2)->isExpanded()};
    }
};

TEST_F(ExpandedTileListStateTest, EveryTileStartsFolded) {
    EXPECT_EQ(expanded(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(list.openedTilesControllers().isEmpty());
    // Three tiles have indexes 0 to 2, so 3 is the first one without a controller.
    EXPECT_EQ(list.controller(3), nullptr);
}

TEST_F(ExpandedTileListStateTest, OpeningATileFoldsTheOpenOneAndPressingTheOpenOneFoldsIt) {
    tap(0);
    tap(1);
    EXPECT_EQ(expanded(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(list.openedIndexes(), QList<int>{1});
    tap(1);
    EXPECT_EQ(expanded(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(list.openedIndexes().isEmpty());
}

// With a limit of 2, opening 0, 1 and 2 folds 0, and the opened indexes stay in the order of
// opening.
TEST_F(ExpandedTileListStateTest, ARaisedLimitKeepsThatManyOpenFoldingTheOldest) {
    list.setMaxOpened(2);
    tap(0);
    tap(1);
    tap(2);
    EXPECT_EQ(expanded(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(list.openedIndexes(), (QList<int>{1, 2}));
}

TEST_F(ExpandedTileListStateTest, FewerTilesDropTheOpenOnesThatWentAway) {
    tap(2);
    // Created after the tap, so the count covers only the signal from shrinking the list.
    QSignalSpy opened(&list, &ExpandedTileListState::openedChanged);
    list.setItemCount(2);
    EXPECT_TRUE(list.openedIndexes().isEmpty());
    EXPECT_EQ(opened.count(), 1);
    // Tile 2 must not linger as the open one: a later tap works on the remaining tiles alone.
    tap(0);
    EXPECT_EQ(list.openedIndexes(), QList<int>{0});
}

class PanelListStateTest : public ::testing::Test {
protected:
    KeloExpansionPanelListState panels;
    std::vector<std::pair<int, bool>> calls;

    void SetUp() override {
        panels.setValues({10, 20, 30});
        QObject::connect(&panels, &KeloExpansionPanelListState::expansion,
                         [this](int index, bool isExpanded) { calls.emplace_back(index, isExpanded); });
    }
    using Calls = std::vector<std::pair<int, bool>>;
};

TEST_F(PanelListStateTest, PressingPanelsReportsWhatClosedBeforeWhatOpened) {
    struct Case {
        std::vector<int> presses;
        Calls calls;
        QVariant open;
    };
    // With values 10, 20 and 30, pressing 0 and then 2 reports 0 open, 0 closed, 2 open and leaves
    // 30 as the open value. An invalid QVariant stands for nothing open.
    const std::vector<Case> cases = {
        {{1}, {{1, true}}, 20},
        {{0, 2}, {{0, true}, {0, false}, {2, true}}, 30},
        {{1, 1}, {{1, true}, {1, false}}, QVariant()},
        {{1, 1, 1}, {{1, true}, {1, false}, {1, true}}, 20},
    };
    for (const Case& c : cases) {
        // A new state for each case, so no panel left open by the previous one adds a closing
        // report.
        KeloExpansionPanelListState fresh;
        fresh.setValues({10, 20, 30});
        Calls seen;
        QObject::connect(&fresh, &KeloExpansionPanelListState::expansion,
                         [&seen](int index, bool isExpanded) { seen.emplace_back(index, isExpanded); });
        for (int press : c.presses)
            fresh.press(press);
        EXPECT_EQ(seen, c.calls) << "presses " << c.presses.size();
        EXPECT_EQ(fresh.currentOpenValue(), c.open);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fresh.isOpen(i), c.open.isValid() && fresh.values().at(i) == c.open.toInt());
    }
}

TEST_F(PanelListStateTest, PanelsSharingAValueOpenAndCloseTogether) {
    panels.setValues({10, 20, 20});
    panels.press(1);
    EXPECT_TRUE(panels.isOpen(1));
    EXPECT_TRUE(panels.isOpen(2));
    calls.clear();
    panels.press(0);
    // Panels 1 and 2 both hold 20, so opening panel 0 closes the two of them, each with its own
    // report, before its own opening.
    EXPECT_EQ(calls, (Calls{{1, false}, {2, false}, {0, true}}));
    calls.clear();
    // Pressing 0 closes it, and the first press on 2 reports only the pressed panel as opening
    // although its twin opens as well.
    panels.press(0);
    panels.press(2);
    panels.press(2);
    // Pressing open panel 2 reports its twin closing, then itself.
    EXPECT_EQ(calls, (Calls{{0, false}, {2, true}, {1, false}, {2, false}}));
}

TEST_F(PanelListStateTest, APressOutsideThePanelsChangesNothing) {
    panels.press(1);
    calls.clear();
    panels.press(3);
    panels.press(-1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(panels.currentOpenValue(), QVariant(20));
}

} // namespace
} // namespace kelo::components
