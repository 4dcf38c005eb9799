// Dictionary conversion of a 1 MB Japanese text with a 10,000-word dictionary: through the index of
// keys, and by trying every word at every place in list order (longest key first), in both modes.
// The two give the same text (checked after the list order's run).
#include "app/dictionary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace orvane {
namespace {

// A random two-byte character: hiragana, katakana or a kanji of the first level.
std::string JapaneseChar(std::mt19937& Rng) {
    switch (Rng() % 3) {
    case 0: return {'\x82', char(0x9F + Rng() % 83)};
    case 1: {
        unsigned trail = 0x40 + Rng() % 86;
        if (trail >= 0x7F) ++trail;
        return {'\x83', char(trail)};
    }
    default: return {char(0x88 + Rng() % 8), char(0x9F + Rng() % 94)};
    }
}

struct TFixture {
    TJisyoWordList Words;
    std::string Text;
};

// 10,000 entries with keys of 2 to 5 characters (a tenth of them ASCII words), and 1 MB of lines
// of 20-120 bytes, where about a third of the text is keys of the dictionary.
const TFixture& Fixture() {
    static const TFixture f = [] {
        TFixture fx;
        std::mt19937 rng(33);
        std::vector<std::string> lines, keys;
        for (int i = 0; i < 10000; ++i) {
            std::string key;
            if (i % 10 == 0) {
                for (int n = 3 + int(rng() % 6); n > 0; --n) key += char('a' + rng() % 26);
            } else {
                for (int n = 2 + int(rng() % 4); n > 0; --n) key += JapaneseChar(rng);
            }
            std::string replacement;
            for (int n = 1 + int(rng() % 4); n > 0; --n) replacement += JapaneseChar(rng);
            keys.push_back(key);
            lines.push_back(key + "||" + replacement);
        }
        fx.Words = LoadDictionaryWords(lines);
        while (fx.Text.size() < (1u << 20)) {
            const std::size_t start = fx.Text.size(), target = 20 + rng() % 100;
            while (fx.Text.size() - start < target) {
                if (rng() % 3 == 0)
                    fx.Text += keys[rng() % keys.size()];
                else if (rng() % 8 == 0)
                    fx.Text += char('a' + rng() % 26);
                else
                    fx.Text += JapaneseChar(rng);
            }
            fx.Text += "\r\n";
        }
        return fx;
    }();
    return f;
}

template <bool Indexed>
void BM_Dictionary(benchmark::State& State) {
    const TFixture& f = Fixture();
    const bool onceOnly = State.range(0) != 0;
    std::string out;
    for (auto _ : State) {
        out = Indexed ? ConvertText(f.Text, f.Words, onceOnly) : ConvertTextInListOrder(f.Text, f.Words, onceOnly);
        benchmark::DoNotOptimize(out);
    }
    // The list order's text is the reference: the index must give the same.
    if (!Indexed && out != ConvertText(f.Text, f.Words, onceOnly)) {
        std::fputs("bench_dictionary: the index and the list order disagree\n", stderr);
        std::abort();
    }
    State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(f.Text.size()));
    State.SetLabel(onceOnly ? "once only" : "repeated");
}

BENCHMARK(BM_Dictionary<true>)->Name("BM_DictionaryIndexed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Slow by design: one run each is enough to see it.
BENCHMARK(BM_Dictionary<false>)->Name("BM_DictionaryListOrder")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
