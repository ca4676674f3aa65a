#pragma once

#include "kelo_sandbox/content.h"

#include <map>
#include <string>

namespace kelo::sandbox {

// The answer to "the user finished `currentNode`; what now?". Node 0 asks for the first
// page. The rules of the finished node are tried in order against every answer the
// client has collected so far; the first that holds names the next node, or ends the
// flow with {"node_id": null, "page": null}. Throws HttpError 400 for a node the graph
// does not have.
Json nextReliefPage(const Relief& relief, long long currentNode,
                    const std::map<std::string, std::string>& answers);

} // namespace kelo::sandbox
