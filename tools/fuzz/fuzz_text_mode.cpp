// Feeds random bytes as rows to the default text mode. Every token must lie inside its row, take
// at least one byte and come in order; kind 0 only ends a row; re-tokenizing from any row gives
// the states of a full pass. Built as a libFuzzer target, or (ORVANE_FUZZ_DRIVER) as a program
// that runs a fixed number of generated inputs.
#include "mode_checks.h"
#include "modes/editorfountain.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace orvane;

namespace {

std::unique_ptr<TEditorFountain> ModeFor(std::uint8_t Options) {
    auto f = TStoreComponent::Create<TEditorFountain>();
    f->SetUrl(Options & 1);
    f->SetMail(Options & 2);
    f->SetControlCode(Options & 4);
    if (Options & 8) f->SetCommenter("//");
    if (Options & 16) f->SetQuotation((Options & 64) ? "\x81\x75" : "\"");  // a two-byte one too
    if (Options & 32) f->SetHexPrefix("0x");
    auto* b = f->Brackets().Add();
    b->SetLeftBracket("/*");
    b->SetRightBracket("*/");
    if (Options & 128) f->Brackets().Add()->SetLeftBracket("{");
    TStringList words;
    words.Add("if");
    f->SetReserveWordList(words);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 2) return 0;
    auto mode = ModeFor(Data[0]);
    TEditorStringList rows;
    fuzz::SplitRows(Data, Size, 2, rows);
    const auto states = fuzz::TokenizeFully(*mode, rows);
    fuzz::ScanEveryRow(*mode, rows, states, "fuzz_text_mode");
    fuzz::ExpectRetokenizeMatchesFullPass(*mode, rows, states, Data[1], "fuzz_text_mode");
    return 0;
}

#ifdef ORVANE_FUZZ_DRIVER
#include <random>

// Runs a fixed number of inputs drawn from a fixed seed: byte soup biased towards the bytes the
// scanners treat specially.
int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
    static const std::string pool = std::string("ab1.@/*\"#$x:\n\v {}()\t0E+-w", 26) +
                                    "\x81\x82\x83\x88\x9F\xE0\xFC\x40\x5C\x7C\x75\xA0\xA1\xB1\xDF\x80\xFD\xFF";
    std::mt19937 rng(20240601);
    std::vector<std::uint8_t> input;
    for (int i = 0; i < runs; ++i) {
        input.assign(2 + rng() % 200, 0);
        for (auto& b : input) b = (rng() % 8 == 0) ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>(pool[rng() % pool.size()]);
        input[0] = static_cast<std::uint8_t>(rng());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz_text_mode: %d inputs\n", runs);
    return 0;
}
#endif
