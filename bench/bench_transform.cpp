// The text commands on large texts: sorting 1,000,000 Japanese lines with the Japanese collation,
// and trimming a 100 MB document, each as the pure transformation and as the command on an editor
// (one undo step). The texts are files in ORVANE_BENCH_TRANSFORM_DIR (default /tmp), made when
// missing, so that bench/transform.sh runs sort and sed on the same bytes:
//   orvane-bench-sort-1m.txt  1,000,000 lines of kana, kanji and Latin letters, Shift_JIS, LF
//   orvane-bench-trim-100mb.txt  100 MB of Japanese lines with blanks at both ends, Shift_JIS, LF
#include "app/collation.h"
#include "app/editcommands.h"
#include "app/transform.h"
#include "editor/controller.h"
#include "files/cp932.h"
#include "files/unicode.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace orvane {
namespace {

std::string BenchFile(const char* Name) {
    const char* dir = std::getenv("ORVANE_BENCH_TRANSFORM_DIR");
    return (std::filesystem::path(dir ? dir : "/tmp") / Name).string();
}

std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line of 3 to 14 characters drawn from hiragana, katakana, common kanji and both cases of
// Latin letters, as UTF-8.
std::string RandomLine(std::mt19937& Random) {
    static const std::u32string kChars =
        U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげござじずぜぞ"
        U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンー"
        U"日本語漢字東京大阪名前文章時間会社学校電話番号住所山川田中村小林佐藤鈴木高橋伊藤渡辺"
        U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> length(3, 14);
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string line;
    for (int i = length(Random); i > 0; --i) AppendUtf8(line, kChars[pick(Random)]);
    return line;
}

const std::string& SortText() {
    static const std::string text = [] {
        const std::string path = BenchFile("orvane-bench-sort-1m.txt");
        if (!std::filesystem::exists(path)) {
            std::mt19937 random(32);
            std::string utf8;
            for (int i = 0; i < 1000000; ++i) utf8 += RandomLine(random) + "\n";
            std::ofstream(path, std::ios::binary) << Utf8ToSjis(utf8, nullptr, nullptr);
        }
        return ReadFile(path);
    }();
    return text;
}

const std::string& TrimText() {
    static const std::string text = [] {
        const std::string path = BenchFile("orvane-bench-trim-100mb.txt");
        if (!std::filesystem::exists(path)) {
            std::mt19937 random(33);
            static const char* kBlanks[] = {"", " ", "  ", "\t", " \t ", "　"};
            std::uniform_int_distribution<int> blank(0, 5);
            std::string sjis;
            while (sjis.size() < (100u << 20)) {
                std::string utf8;
                for (int i = 0; i < 10000; ++i)
                    utf8 += std::string(kBlanks[blank(random)]) + RandomLine(random) + " " + RandomLine(random) +
                            kBlanks[blank(random)] + "\n";
                sjis += Utf8ToSjis(utf8, nullptr, nullptr);
            }
            std::ofstream(path, std::ios::binary) << sjis;
        }
        return ReadFile(path);
    }();
    return text;
}

void BM_SortJapaneseLines(benchmark::State& State) {
    const std::string& text = SortText();
    const std::string_view lines(text.data(), text.size() - 1);  // whole lines: no break after the last
    for (auto _ : State) benchmark::DoNotOptimize(SortLines(lines, nullptr, JapaneseOrder));
    State.counters["lines"] = 1e6;
}
BENCHMARK(BM_SortJapaneseLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortJapaneseLinesCommand(benchmark::State& State) {
    std::optional<TEditorController> editor;  // made and dropped outside the timing
    for (auto _ : State) {
        State.PauseTiming();
        editor.reset();
        editor.emplace();
        editor->Document().SetText(SortText());
        editor->SelectAll();
        State.ResumeTiming();
        SortSelectedLines(*editor, JapaneseOrder);
    }
}
BENCHMARK(BM_SortJapaneseLinesCommand)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrimWholeDocument(benchmark::State& State) {
    const std::string& text = TrimText();
    for (auto _ : State) benchmark::DoNotOptimize(TrimLines(text, TTrimSide::Both));
    State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_TrimWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrimWholeDocumentCommand(benchmark::State& State) {
    std::optional<TEditorController> editor;
    for (auto _ : State) {
        State.PauseTiming();
        editor.reset();
        editor.emplace();
        editor->Document().SetText(TrimText());
        State.ResumeTiming();
        TrimDocument(*editor, TTrimSide::Both);
    }
    State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(TrimText().size()));
}
BENCHMARK(BM_TrimWholeDocumentCommand)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orvane
