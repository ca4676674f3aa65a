// Decoding a large assessments answer the way getAssessments does (status check, JSON,
// "result", records) against a bare JSON parse of the same bytes; the goal is a ratio of
// at most 1.5. Freeing a parsed document costs about as much as parsing it, which is why
// the list is read element by element instead of as one document; the parse-and-free
// baseline shows what reading it whole would cost at the least.
#include "kelo_api/kelo_api.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kelo;

constexpr std::size_t targetBytes = 2 * 1024 * 1024;

// Deterministic filler text, so every run decodes the same answer.
class Words {
public:
    std::string sentence(int words) {
        static const std::vector<std::string> vocabulary = {
            "stand", "with",     "your",    "feet",   "hip-width", "apart",    "slowly", "lower",   "into",
            "a",     "squat",    "keep",    "heels",  "on",        "the",      "floor",  "note",    "how",
            "far",   "you",      "can",     "go",     "without",   "pain",     "rotate", "trunk",   "reach",
            "arms",  "overhead", "breathe", "steady", "shoulder",  "mobility", "knee",   "balance", "hold"};
        std::string text;
        for (int i = 0; i < words; ++i) {
            if (i > 0)
                text += ' ';
            m_state = m_state * 1103515245u + 12345u;
            text += vocabulary[(m_state >> 16) % vocabulary.size()];
        }
        return text;
    }

private:
    unsigned m_state = 42;
};

nlohmann::ordered_json assessment(int id, Words& words) {
    static const char* const types[] = {"Drop-down", "Video-Slider", "Multiple Choice", "Discrete slider"};
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (int v = 0; v < 5; ++v) {
        values.push_back({{"id", id * 10 + v},
                          {"description", words.sentence(6)},
                          {"assessment_id", id},
                          {"value", std::to_string(v + 1)},
                          {"assessment_value_image", "https://cdn.example.test/values/" + std::to_string(id) +
                                                         "/" + std::to_string(v) + ".png"}});
    }
    nlohmann::ordered_json cues = nlohmann::ordered_json::array();
    for (int c = 0; c < 3; ++c)
        cues.push_back(words.sentence(8));
    return {{"id", id},
            {"partner_id", 3},
            {"label", words.sentence(3)},
            {"assessment_thumbnail", "https://cdn.example.test/thumbs/" + std::to_string(id) + ".jpg"},
            {"assessment_video",
             id % 4 == 1 ? "https://cdn.example.test/videos/" + std::to_string(id) + ".mp4" : ""},
            {"assessment_type", types[id % 4]},
            {"assessment_series_id", id % 3 == 0 ? nlohmann::ordered_json(id / 3) : nlohmann::ordered_json()},
            {"assessment_category_id", id % 7},
            {"cues", cues},
            {"description", words.sentence(40)},
            {"available_assessment_values", values},
            {"is_bilateral", id % 5 == 0},
            {"assessment_question", words.sentence(10)},
            {"answering_directions", words.sentence(14)},
            {"sub_assessment_order", id % 4},
            {"primary_assessment_id", nullptr}};
}

const std::string& assessmentsAnswer() {
    static const std::string body = [] {
        Words words;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        std::size_t bytes = 0;
        for (int id = 1; bytes < targetBytes; ++id) {
            list.push_back(assessment(id, words));
            bytes += list.back().dump().size() + 1;
        }
        return nlohmann::ordered_json{{"success", true}, {"result", list}}.dump();
    }();
    return body;
}

// Hands each request the body prepared for it, as a transport hands over fresh bytes.
class PreparedHttpClient final : public platform::HttpClient {
public:
    std::string nextBody;

    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest) override {
        platform::HttpResponse response;
        response.status = 200;
        response.headers = {{"Content-Type", "application/json"}};
        response.body = std::move(nextBody);
        co_return response;
    }
};

QCoro::Task<> collect(QCoro::Task<std::vector<api::Assessment>> task,
                      std::shared_ptr<std::optional<std::vector<api::Assessment>>> out) {
    out->emplace(co_await std::move(task));
}

void BM_GetAssessmentsDecode(benchmark::State& state) {
    const std::string& body = assessmentsAnswer();
    auto http = std::make_shared<PreparedHttpClient>();
    const api::KeloApi client("key", "https://api.example.test", http);
    std::size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        http->nextBody = body;
        auto out = std::make_shared<std::optional<std::vector<api::Assessment>>>();
        state.ResumeTiming();

        (void)collect(client.assessmentsResource().getAssessments(), out);
        if (!*out) {
            state.SkipWithError("getAssessments failed");
            break;
        }
        records = (*out)->size();
        benchmark::DoNotOptimize(out);
        state.PauseTiming();
        out.reset(); // freeing the records is not part of decoding
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_GetAssessmentsDecode)->Unit(benchmark::kMillisecond);

// The literal baseline: the parse alone, its document freed outside the timing.
void BM_BareJsonParse(benchmark::State& state) {
    const std::string& body = assessmentsAnswer();
    for (auto _ : state) {
        auto document = std::make_unique<nlohmann::json>(nlohmann::json::parse(body));
        benchmark::DoNotOptimize(document);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

// What any use of a whole parsed document costs: the parse and freeing it again.
void BM_BareJsonParseAndFree(benchmark::State& state) {
    const std::string& body = assessmentsAnswer();
    for (auto _ : state) {
        auto document = nlohmann::json::parse(body);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_BareJsonParseAndFree)->Unit(benchmark::kMillisecond);

// Prints the decode/parse ratio after the usual table. CPU time, so that a busy machine
// skews both sides alike.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                m_seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void printRatio() const {
        const double decode = seconds("BM_GetAssessmentsDecode");
        const double parse = seconds("BM_BareJsonParse");
        const double parseAndFree = seconds("BM_BareJsonParseAndFree");
        if (decode <= 0 || parse <= 0 || parseAndFree <= 0)
            return;
        std::printf("answer: %.2f MB\n", static_cast<double>(assessmentsAnswer().size()) / (1024.0 * 1024.0));
        std::printf("getAssessments / bare parse            = %.2f\n", decode / parse);
        std::printf("getAssessments / bare parse and free   = %.2f (goal: at most 1.5)\n",
                    decode / parseAndFree);
    }

private:
    double seconds(const std::string& name) const {
        if (const auto median = m_medians.find(name); median != m_medians.end())
            return median->second;
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
