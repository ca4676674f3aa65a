/*
 * Drives the sandbox's relief flow over HTTP and checks which pages it yields. The caller keeps
 * the position: each post carries the current node and the answers so far, and the reply names the
 * node to post next. walk chains these posts until a reply has no node, loading the pages it meets
 * on the way. The tests then compare page types, exercise ids, offered answers and refusals with
 * what the graph should give.
 */
#include "kelo_api/models/assessments/assessment.h"
#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_api/models/relief/info_page.h"
#include "kelo_api/models/relief/relief_response.h"
#include "sandbox/sandbox_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kelo::sandbox::testing::SandboxTest;
using nlohmann::json;
namespace api = kelo::api;

constexpr int kReliefId = 1;

class SandboxReliefTest : public SandboxTest {
protected:
    api::ReliefResponse next(long long currentNode, const json& answers) {
        const json body = {{"current_node", currentNode}, {"assessment_values", answers}};
        // at() throws when the reply has no "result", so a refused step cannot pass for a finished
        // flow.
        return api::ReliefResponse::fromJson(
            postJson("/api/v1/relief/" + std::to_string(kReliefId) + "/next_page", body.dump()).at("result"));
    }

    // Walks the flow as the module does: start at node 0, then post each reached node
    // with every answer so far, until an answer has no node. Each page must name
    // something the module can load.
    std::vector<api::Page> walk(const json& answers) {
        std::vector<api::Page> pages;
        // With {"20": "1"} the walk makes five posts: node 0 and the first info page's node
        // without answers, then three more nodes with the answer, the last reply having no node.
        api::ReliefResponse response = next(0, json::object());
        json sent = json::object();
        while (response.nodeId) {
            if (!response.page) {
                // ADD_FAILURE and a break, because the fatal ASSERT macros work only in functions
                // returning void.
                ADD_FAILURE() << "node " << *response.nodeId << " has no page";
                break;
            }
            const api::Page page = *response.page;
            pages.push_back(page);
            expectLoadable(page);
            // An answer joins the body only once its question has been reached; a question without
            // an answer in the row adds nothing.
            if (page.type == api::PageType::assessment && answers.contains(std::to_string(page.id)))
                sent[std::to_string(page.id)] = answers.at(std::to_string(page.id));
            // Stops a cyclic graph at the 21st page. The check after the loop then fails too,
            // since response still holds a page.
            if (pages.size() > 20) {
                ADD_FAILURE() << "the flow does not end";
                break;
            }
            response = next(*response.nodeId, sent);
        }
        EXPECT_EQ(response.page, std::nullopt) << "a finished flow names no page";
        return pages;
    }

    // The parsed models are thrown away: fetching the page's target and getting it through
    // fromJson is the check.
    void expectLoadable(const api::Page& page) {
        const std::string id = std::to_string(page.id);
        switch (page.type) {
        case api::PageType::assessment:
            api::Assessment::fromJson(result("/api/v1/assessments/" + id));
            break;
        case api::PageType::prescription:
            api::PrescribedExercise::fromJson(result("/api/v1/partner_exercises/" + id));
            break;
        case api::PageType::infoPage:
            api::InfoPage::fromJson(result("/api/v1/info_pages/" + id));
            break;
        case api::PageType::infographic:
            break; // shown as a bare text; nothing to load
        }
    }
};

std::vector<api::PageType> typesOf(const std::vector<api::Page>& pages) {
    std::vector<api::PageType> types;
    for (const auto& page : pages)
        types.push_back(page.type);
    return types;
}

TEST_F(SandboxReliefTest, TheAnswerToThePainQuestionChoosesTheBranch) {
    using enum api::PageType;
    struct Row {
        std::string what;
        json answers;
        std::vector<api::PageType> pages;
        int exerciseId;
    };
    // Answers 0 and 1 lead to exercise 107 and an info page, 3 and 4 to exercise 108 and the
    // infographic. The empty object has to behave like the first group.
    const std::vector<Row> rows = {
        {"mild pain: a mobility exercise and a closing page",
         {{"20", "1"}},
         {infoPage, assessment, prescription, infoPage},
         107},
        {"no pain takes the same branch", {{"20", "0"}}, {infoPage, assessment, prescription, infoPage}, 107},
        {"strong pain: a gentler exercise and the infographic",
         {{"20", "3"}},
         {infoPage, assessment, prescription, infographic},
         108},
        {"severe pain", {{"20", "4"}}, {infoPage, assessment, prescription, infographic}, 108},
        {"no answer at all takes the default branch",
         json::object(),
         {infoPage, assessment, prescription, infoPage},
         107},
    };
    for (const auto& row : rows) {
        const auto pages = walk(row.answers);
        EXPECT_EQ(typesOf(pages), row.pages) << row.what;
        const auto exercise = std::find_if(pages.begin(), pages.end(),
                                           [](const api::Page& page) { return page.type == prescription; });
        // Fatal, because the next line dereferences the iterator. It also ends the test, so later
        // rows are not walked.
        ASSERT_NE(exercise, pages.end()) << row.what;
        EXPECT_EQ(exercise->id, row.exerciseId) << row.what;
    }
}

TEST_F(SandboxReliefTest, TheReliefAssessmentOffersTheAnswersTheGraphBranchesOn) {
    const auto first = next(0, json::object());
    const auto second = next(*first.nodeId, json::object());
    ASSERT_TRUE(second.page);
    ASSERT_EQ(second.page->type, api::PageType::assessment);
    const auto assessment =
        api::Assessment::fromJson(result("/api/v1/assessments/" + std::to_string(second.page->id)));
    // Answers travel as plain texts in this flow, so a two-sided test could not be sent.
    EXPECT_FALSE(assessment.isBilateral);
    std::vector<std::string> offered;
    for (const auto& value : assessment.availableAssessmentValues)
        offered.push_back(value.value);
    for (const auto& branching : {"3", "4", "1"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), branching), offered.end()) << branching;
}

TEST_F(SandboxReliefTest, EveryStepStartsOverFromNodeZero) {
    const auto first = next(0, json::object());
    next(*first.nodeId, json::object());
    // Answer "4" changes the branch further on, yet at node 0 the whole reply must equal the first
    // one: neither earlier posts nor early answers may move the start.
    EXPECT_EQ(next(0, {{"20", "4"}}), first);
}

TEST_F(SandboxReliefTest, RequestsOutsideTheGraphAreRefused) {
    struct Row {
        std::string target;
        json body;
        int status;
    };
    // 4294967297 is 2^32 + 1, so narrowing it to 32 bits would turn it into 1; it has to be
    // refused at full width. A bad node gives 400, an unknown relief id 404.
    const std::vector<Row> rows = {
        {"/api/v1/relief/1/next_page", {{"current_node", 99}, {"assessment_values", json::object()}}, 400},
        {"/api/v1/relief/1/next_page", {{"current_node", -1}, {"assessment_values", json::object()}}, 400},
        {"/api/v1/relief/1/next_page",
         {{"current_node", 4294967297LL}, {"assessment_values", json::object()}},
         400},
        {"/api/v1/relief/77/next_page", {{"current_node", 0}, {"assessment_values", json::object()}}, 404},
    };
    for (const auto& row : rows) {
        const json answer = postJson(row.target, row.body.dump(), row.status);
        EXPECT_TRUE(answer.contains("error")) << row.body.dump();
    }
}

} // namespace
