// The board drawing of both exercise windows at each level: the dimensions,
// clearing the cell table, the board with grid, numbers and axes, the pictures
// (coordinate entry), the strip and the layout. Painting on screen is not counted.
#include "benchmain.h"

#include "frmOne.h"
#include "frmTwo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

template <class Window> void BM_DrawBoard(benchmark::State& state)
{
    BenchHost host;
    host.currentLevel = int(state.range(0));
    auto window = std::make_unique<Window>(host);
    showAndSettle(window.get());
    for (auto _ : state)
        window->DrawBoard();
    QCoreApplication::processEvents();
    state.SetLabel(state.range(0) == 3 ? "goal < 0.3 ms" : "");
}

}

BENCHMARK_TEMPLATE(BM_DrawBoard, TfOne)->Name("DrawBoard/TfOne")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DrawBoard, TfTwo)->Name("DrawBoard/TfTwo")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
