// Feeds random bytes as rows to the HTML, Java, C++ and Delphi modes (the first byte picks the
// mode). Every token must lie inside its row, take at least one byte and come in order; kind 0
// only ends a row; scanning in any state, however stale, stays inside the row; re-tokenizing from
// any row gives the states of a full pass. Built as a libFuzzer target, or (ORVANE_FUZZ_DRIVER)
// as a program that runs a fixed number of generated inputs.
#include "mode_checks.h"
#include "modes/htmlfountain.h"
#include "modes/sourcemodes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace orvane;

namespace {

std::unique_ptr<TFountain> ModeFor(std::uint8_t Pick) {
    switch (Pick % 4) {
    case 0: return TStoreComponent::Create<THTMLFountain>();
    case 1: return TStoreComponent::Create<TJavaFountain>();
    case 2: return TStoreComponent::Create<TCppFountain>();
    default: return TStoreComponent::Create<TDelphiFountain>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 3) return 0;
    auto mode = ModeFor(Data[0]);
    const std::uint8_t garbage = Data[2];
    TEditorStringList rows;
    fuzz::SplitRows(Data, Size, 3, rows);
    const auto states = fuzz::TokenizeFully(*mode, rows);
    fuzz::ScanEveryRow(*mode, rows, states, "fuzz_modes");
    // Each row in a state that has nothing to do with it.
    auto parser = mode->NewParser();
    for (int r = 0; r < rows.Count(); ++r) {
        TRowAttributeData stale = states[r];
        stale.ModeState = garbage & 7;
        stale.LastTokenKind = static_cast<TTokenKind>(garbage * 7 + r);
        stale.CarryToken = static_cast<TTokenKind>(garbage + r);
        stale.CarryLength = (garbage >> 4) & 7;
        stale.OpenBracket = static_cast<int>((garbage + r) % 4) - 1;
        const std::string own = rows.Get(r);
        fuzz::ScanExact(*parser, own, own.size(), stale, false, "fuzz_modes");
    }
    fuzz::ExpectRetokenizeMatchesFullPass(*mode, rows, states, Data[1], "fuzz_modes");
    return 0;
}

#ifdef ORVANE_FUZZ_DRIVER
#include <random>

// Runs a fixed number of inputs drawn from a fixed seed: byte soup biased towards the bytes and
// words the modes treat specially.
int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
    static const std::vector<std::string> pieces = {
        "<", ">", "</", "<a ", "=", "\"", "'", "&", "&amp;", "&#", "<!--", "-->", "/*", "*/", "//", "{", "}", "(*",
        "*)", "#", "#$", "$", "0x", "0", "1.5e", ";", "asm ", "end", "property ", "read", "public", "http://",
        "a@b.c", "x", " ", "\t", "\n", "\v", "\r\n", std::string(1, '\0'), "\x81", "\x82\xA0", "\x83", "\x88",
        "\x9F", "\xE0", "\xFC", "\x40", "\x5C", "\xA0", "\xB1", "\xDF", "\xFD", "\xFF",
    };
    std::mt19937 rng(20240615);
    std::vector<std::uint8_t> input;
    for (int i = 0; i < runs; ++i) {
        std::string s(3, '\0');
        for (auto& b : s) b = static_cast<char>(rng());
        for (int parts = static_cast<int>(rng() % 60); parts > 0; --parts)
            s += (rng() % 8 == 0) ? std::string(1, static_cast<char>(rng())) : pieces[rng() % pieces.size()];
        input.assign(s.begin(), s.end());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz_modes: %d inputs\n", runs);
    return 0;
}
#endif
