// Laying out a label of 200 characters: rich-text tags, word wrapping in a 400-unit line and
// the vertex stream, with the shipped outline font through FreeType.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/Font.h"
#include "engine/TextGenerator.h"

namespace {

std::shared_ptr<engine::Font> Sans() {
    std::ifstream in(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Fonts/DejaVuSans.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::Font::FromOutline("DejaVuSans", engine::Bytes(bytes.begin(), bytes.end()));
}

// 200 characters of words, with a colour and a bold run when `rich`.
std::string Words(bool rich) {
    std::string text;
    const char* words[] = {"tiles", "match", "three", "in", "the", "tray", "before", "it", "fills", "up"};
    for (int i = 0; text.size() < 200; ++i) {
        if (rich && i == 3) text += "<color=#ffcc00>";
        if (rich && i == 6) text += "</color><b>";
        if (rich && i == 9) text += "</b>";
        text += words[i % 10];
        text += ' ';
    }
    return text;
}

void Layout(benchmark::State& state, bool rich) {
    engine::TextGenerationSettings settings;
    settings.font = Sans();
    settings.fontSize = 32;
    settings.rect = engine::Rect(-200, -400, 400, 800);
    std::string text = Words(rich);
    engine::TextGenerator generator;
    for (auto _ : state) {
        generator.Populate(text, settings);
        benchmark::DoNotOptimize(generator.Vertices().Mesh().vertices.data());
    }
    state.counters["lines"] = static_cast<double>(generator.Lines().size());
    state.counters["vertices"] = static_cast<double>(generator.Vertices().CurrentVertCount());
}

void BM_TextLayout200(benchmark::State& state) { Layout(state, false); }
void BM_RichTextLayout200(benchmark::State& state) { Layout(state, true); }
BENCHMARK(BM_TextLayout200);
BENCHMARK(BM_RichTextLayout200);

}  // namespace

BENCHMARK_MAIN();
