// The code explorer's outline of 100,000-line C++, Java, Perl and HTML files with the built-in
// rules: the scan alone, and the scan with the panel's tree built. bench/outline.sh runs ctags -x
// on the same files beside it (ORVANE_OUTLINE_DIR names the folder they are written to).
#include "explorer/codeexplorer.h"
#include "explorer/outlinescan.h"
#include "files/unicode.h"
#include "widgets/editor.h"

#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace orvane {
namespace {

constexpr const char* kKinds[] = {"cpp", "java", "pl", "html"};

// About Lines lines of a plausible source of each kind, with Japanese comments and text.
std::string MakeSource(int Kind, int Lines) {
    std::string s;
    int lines = 0;
    for (int n = 0; lines < Lines; ++n) {
        const std::string id = std::to_string(n);
        switch (Kind) {
        case 0:
            s += "// 部品" + id + " の合計を計算する\n"
                 "class Widget" + id + " : public Base {\n"
                 "public:\n"
                 "    int compute(int a, int b);\n"
                 "};\n"
                 "\n"
                 "int Widget" + id + "::compute(int a, int b)\n"
                 "{\n"
                 "    int total = a + b;  // 合計\n"
                 "    if (total > 0) {\n"
                 "        return helper(total, \"表示" + id + "\");\n"
                 "    }\n"
                 "    return 0;\n"
                 "}\n"
                 "static const char *name" + id + "(void) {\n"
                 "    return \"名前\";\n"
                 "}\n"
                 "#define LIMIT_" + id + " 100\n"
                 "\n";
            lines += 19;
            break;
        case 1:
            s += "    /** 値を返す */\n"
                 "    public int getValue" + id + "(int a) {\n"
                 "        int result = a * 2;\n"
                 "        System.out.println(\"結果: \" + result);\n"
                 "        return result;\n"
                 "    }\n"
                 "\n"
                 "    private static String[] names" + id + "(String s) {\n"
                 "        return s.split(\",\");\n"
                 "    }\n"
                 "\n";
            lines += 11;
            break;
        case 2:
            s += "# 処理" + id + "\n"
                 "sub handler" + id + " {\n"
                 "    my ($self, %args) = @_;\n"
                 "    my $text = $args{text} || '既定値';\n"
                 "    $text =~ s/\\s+$//;\n"
                 "    print \"<p>$text</p>\\n\";\n"
                 "    return $self->{count}++;\n"
                 "}\n"
                 "\n";
            lines += 9;
            break;
        default:
            s += "<h2><a name=\"sec" + id + "\">第" + id + "節</a></h2>\n"
                 "<!-- 節 " + id + " -->\n"
                 "<p>本文の段落です。<a href=\"page" + id + ".html\">リンク" + id + "</a> を参照。</p>\n"
                 "<p>もう一つの段落です。文字がたくさん並びます。</p>\n"
                 "<hr size=\"1\">\n";
            lines += 5;
            break;
        }
    }
    return s;
}

// The Shift_JIS text of kind Kind with CR LF, as the editor hands it over; written (in UTF-8,
// as a user's file would be) to ORVANE_OUTLINE_DIR when that is set.
const std::string& Source(int Kind) {
    static std::string texts[4];
    std::string& text = texts[Kind];
    if (text.empty()) {
        const std::string utf8 = MakeSource(Kind, 100000);
        if (const char* dir = std::getenv("ORVANE_OUTLINE_DIR"))
            std::ofstream(std::string(dir) + "/outline." + kKinds[Kind], std::ios::binary) << utf8;
        std::string crlf;
        crlf.reserve(utf8.size() + utf8.size() / 20);
        for (char c : utf8) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        text = Utf8ToSjis(crlf, nullptr, nullptr);
    }
    return text;
}

void BM_OutlineScan(benchmark::State& State) {
    const int kind = int(State.range(0));
    TCodeExplorerConfig config;
    config.SetDefaults();
    const TFindRegExpList* rules = config.RulesOfFile(std::string("a.") + kKinds[kind]);
    const std::string& text = Source(kind);
    std::size_t hits = 0;
    for (auto _ : State) {
        const TOutline outline = ScanOutline(*rules, SplitCrLfLines(text));
        hits = 0;
        for (const auto& r : outline.Rules) hits += r.Hits.size();
        benchmark::DoNotOptimize(hits);
    }
    State.SetLabel(std::string(kKinds[kind]) + ", " + std::to_string(hits) + " entries");
}
BENCHMARK(BM_OutlineScan)->DenseRange(0, 3)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

struct TBenchHost : ICodeExplorerHost {
    TEditor* ActiveEditor() override { return nullptr; }
    QString ActiveFileName() override { return {}; }
    TEditor* OpenFile(const QString&) override { return nullptr; }
};

// What Ctrl+E costs: the text handed over, the scan off the GUI thread, the tree built and shown.
void BM_OutlineWithTree(benchmark::State& State) {
    const int kind = int(State.range(0));
    TCodeExplorerConfig config;
    config.SetDefaults();
    TBenchHost host;
    TCodeExplorerForm panel(host, config, std::string());
    panel.resize(300, 600);
    panel.show();
    const std::string& text = Source(kind);
    const QString name = QStringLiteral("/tmp/outline.") + QString::fromLatin1(kKinds[kind]);
    for (auto _ : State) {
        panel.Scan(name, text);
        panel.WaitForScan();
    }
    State.SetLabel(std::string(kKinds[kind]) + ", " + std::to_string(panel.Model().rowCount(panel.Model().index(0, 0))) + " rules");
}
// Process CPU time: the scan runs on a thread of its own.
BENCHMARK(BM_OutlineWithTree)->DenseRange(0, 3)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
