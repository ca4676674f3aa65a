// Prints, as one JSON object, what the module's own tables say a host may send and will
// receive: the keys its payload readers look up, the theme keys, the starting pages with
// the first route each opens, the usage report's fields and the answer codes.
// test_host_contract.py holds docs/host-contract.md against it.

#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/theme/color_theme.h"
#include "kelo_components/theme/text_theme.h"
#include "kelo_module/starting_page.h"
#include "platform/method_channel.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using namespace kelo;

json keysOf(const std::vector<components::ConfigurationKey>& keys) {
    json list = json::array();
    for (const auto& [name, type] : keys)
        list.push_back({{"name", name}, {"type", type}});
    return list;
}

json startingPages() {
    components::ModuleKeys withIds;
    withIds.assessmentId = 1;
    withIds.reliefId = 1;
    const components::ModuleKeys withoutIds;
    json list = json::array();
    for (const std::string& name : shell::startingPageNames()) {
        withIds.startingPage = name;
        components::ModuleKeys bare = withoutIds;
        bare.startingPage = name;
        list.push_back({{"name", name},
                        {"opens", shell::firstRoute(withIds).name.toStdString()},
                        {"without_ids", shell::firstRoute(bare).name.toStdString()}});
    }
    return list;
}

} // namespace

int main() {
    json colors = json::array();
    for (const auto& [key, kind] : components::hostColorKeys())
        colors.push_back({{"key", key}, {"kind", kind}});

    json textStyles = json::array();
    for (const auto& [key, style] : components::hostTextStyleKeys())
        textStyles.push_back({{"key", key}, {"size", style.size.value_or(0)}, {"weight", style.weight}});

    const nlohmann::ordered_json freshReport = components::toJson(components::UsageData{});
    json report = json::array();
    for (const auto& [field, value] : freshReport.items())
        report.push_back(field);

    components::ModuleKeys unknownPage;
    unknownPage.startingPage = "a name of no starting page";

    const json contract = {
        {"payload_keys", keysOf(components::hostPayloadKeys())},
        {"configuration_keys", keysOf(components::fetchedConfigurationKeys())},
        {"colors", colors},
        {"text_styles", textStyles},
        {"starting_pages", startingPages()},
        {"other_starting_page", shell::firstRoute(unknownPage).name.toStdString()},
        {"usage_report", report},
        {"answer_codes", platform::kAnswerCodes},
    };
    std::cout << contract.dump(2) << '\n';
    return 0;
}
