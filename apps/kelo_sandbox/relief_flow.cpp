/*
 * Walks a relief graph one step per call: given the node just finished and the collected answers,
 * it returns the next page or a null pair that ends the flow. No position is remembered here, so
 * the caller passes the full state each time.
 */
#include "kelo_sandbox/relief_flow.h"

#include "kelo_sandbox/http_error.h"

#include <algorithm>

namespace kelo::sandbox {

namespace {

Json pageOf(const Relief& relief, int nodeId) {
    return Json{{"node_id", nodeId}, {"page", relief.nodes.at(nodeId).page}};
}

// A rule without an assessment holds unconditionally. Otherwise the answer must be present and
// equal one of the rule's values as text, so a missing answer fails the rule.
bool holds(const ReliefRule& rule, const std::map<std::string, std::string>& answers) {
    if (!rule.assessmentId)
        return true;
    const auto answer = answers.find(std::to_string(*rule.assessmentId));
    return answer != answers.end() &&
           std::find(rule.values.begin(), rule.values.end(), answer->second) != rule.values.end();
}

} // namespace

Json nextReliefPage(const Relief& relief, long long currentNode,
                    const std::map<std::string, std::string>& answers) {
    if (currentNode == 0)
        return pageOf(relief, relief.start);
    const auto node = relief.nodes.find(static_cast<int>(currentNode));
    // The range is tested on the wide value because the lookup narrows it to int: 4294967297 would
    // become 1 and find the wrong node.
    if (currentNode < 0 || currentNode > relief.nodes.rbegin()->first || node == relief.nodes.end())
        throw badRequest("relief " + std::to_string(relief.id) + " has no node " +
                         std::to_string(currentNode));
    for (const auto& rule : node->second.next) {
        if (!holds(rule, answers))
            continue;
        if (!rule.to)
            return Json{{"node_id", nullptr}, {"page", nullptr}};
        return pageOf(relief, *rule.to);
    }
    // The content check makes the last rule unconditional, so a rule always holds.
    return Json{{"node_id", nullptr}, {"page", nullptr}};
}

} // namespace kelo::sandbox
