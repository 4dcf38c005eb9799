// Regular expressions over a 100 MB Shift_JIS text: a scan that finds nothing (the whole-text
// finder beside line by line), a common match counted, and the replace-all plan of one change
// with group references that the search panel applies (its time is what the progress box covers).
#include "search/regexsearch.h"
#include "support/sj.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Lines of Japanese prose and code-like ASCII, CR LF, about Bytes bytes.
const std::string& Text(std::size_t Bytes) {
    static std::string text;
    if (!text.empty()) return text;
    std::vector<std::string> words;
    for (const char* u : {"日本語の", "文章を", "表示", "ソフト", "十分な", "データ", "です。", "、", "漢字", "ひらがな",
                          "key_", "= ", "value", "1234", "(x)", " ", "\t", "ｶﾀｶﾅ", "ＡＢＣ"})
        words.push_back(test::sj(u));
    std::mt19937 rng(36);
    text.reserve(Bytes + 256);
    while (text.size() < Bytes) {
        const int n = int(rng() % 16);
        for (int k = 0; k < n; ++k) text += words[rng() % words.size()];
        text += "\r\n";
    }
    return text;
}

constexpr std::size_t kBytes = std::size_t(100) << 20;

void Scan(benchmark::State& State, const char* Pattern, bool Finder) {
    const std::string& text = Text(kBytes);
    const TLineRegExp r(test::sj(Pattern), soMatchCase, Finder);
    std::size_t hits = 0;
    for (auto _ : State) {
        hits = 0;
        ScanRegExp(text, r, 0, text.size(), [&](const TRegExpHit&) { return ++hits, true; });
    }
    State.counters["hits"] = double(hits);
    State.SetBytesProcessed(std::int64_t(State.iterations() * text.size()));
}

void BM_RegExpScanNoHit(benchmark::State& State) { Scan(State, R"(表示[0-9]{5})", State.range(0) != 0); }
BENCHMARK(BM_RegExpScanNoHit)->Arg(1)->Arg(0)->ArgNames({"finder"})->Unit(benchmark::kMillisecond);

void BM_RegExpScanCommon(benchmark::State& State) { Scan(State, R"(key_\S*)", true); }
BENCHMARK(BM_RegExpScanCommon)->Unit(benchmark::kMillisecond);

void BM_RegExpReplacePlan(benchmark::State& State) {
    const std::string& text = Text(kBytes);
    const TLineRegExp r(test::sj(R"((\d+)(\S*))"), soMatchCase);
    std::size_t count = 0;
    for (auto _ : State) {
        const TReplacePlan plan = PlanRegExpReplace(text, r, R"(<\2:$1>)", 0, text.size());
        count = plan.Count;
        benchmark::DoNotOptimize(plan.Text.data());
    }
    State.counters["replaced"] = double(count);
    State.SetBytesProcessed(std::int64_t(State.iterations() * text.size()));
}
BENCHMARK(BM_RegExpReplacePlan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
