/*
 * Measures a chain of dependent values in two situations: reading the last one when nothing has
 * changed, and pushing a new value in at the top. One notifier feeds three derived providers. Each
 * benchmark builds its own container and holds a listener on the last provider for the whole timed
 * loop.
 */
#include "reactive/reactive.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace kelo::reactive;

namespace {

class Source : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int value) { setState(value); }
};

const NotifierProvider<Source> level0;
// With the source at 5 the three levels give 6, 12 and 9.
const Provider<int> level1([](Ref& ref) { return ref.watch(level0) + 1; });
const Provider<int> level2([](Ref& ref) { return ref.watch(level1) * 2; });
const Provider<int> level3([](Ref& ref) { return ref.watch(level2) - 3; });

// Reading the bottom of an up-to-date three-level chain.
void BM_ReadChainBottom(benchmark::State& state) {
    Container container;
    auto keep = container.listen(level3, [](int) {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.read(level3));
    }
}
BENCHMARK(BM_ReadChainBottom);

// Replacing the top of the chain: three rebuilds and one listener call.
void BM_NotifyThroughChain(benchmark::State& state) {
    Container container;
    int heard = 0;
    auto keep = container.listen(level3, [&](int value) { heard = value; });
    auto source = container.notifier(level0);
    // Counting up from 1, against the initial 0, makes each set differ from the value before it.
    int next = 0;
    for (auto _ : state) {
        source->set(++next);
        benchmark::DoNotOptimize(heard);
    }
}
BENCHMARK(BM_NotifyThroughChain);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
