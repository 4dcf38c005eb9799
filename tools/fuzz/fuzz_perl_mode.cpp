// Feeds random bytes as rows to the Perl mode. Every token must lie inside its text, take at least
// one byte and come in order; kind 0 only ends a row; re-tokenizing from any row gives the states
// of a full pass. Built as a libFuzzer target, or (ORVANE_FUZZ_DRIVER) as a program that runs a
// fixed number of generated inputs.
#include "mode_checks.h"
#include "modes/perlfountain.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace orvane;

namespace {

std::unique_ptr<TPerlFountain> ModeFor(std::uint8_t Options) {
    auto f = TStoreComponent::Create<TPerlFountain>();
    f->SetHereHtml(Options & 1);
    if (Options & 2) {  // a bracket of the user's, which the Perl scanner must live with
        auto* b = f->Brackets().Add();
        b->SetLeftBracket("/*");
        b->SetRightBracket("*/");
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 2) return 0;
    auto mode = ModeFor(Data[0]);
    TEditorStringList rows;
    fuzz::SplitRows(Data, Size, 2, rows);
    const auto states = fuzz::TokenizeFully(*mode, rows);
    fuzz::ScanEveryRow(*mode, rows, states, "fuzz_perl_mode");
    fuzz::ExpectRetokenizeMatchesFullPass(*mode, rows, states, Data[1], "fuzz_perl_mode");
    return 0;
}

#ifdef ORVANE_FUZZ_DRIVER
#include <random>

// Runs a fixed number of inputs drawn from a fixed seed: pieces of Perl and byte soup biased
// towards the bytes the scanner treats specially.
int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
    static const char* const kPieces[] = {"<<EOT;", "EOT", "<<\"A B\";", "A B", "<<~X;", "  X", "=pod", "=cut",
                                          "q(", "qq{", "s{", "}{", "tr/", "y/", "m<", "$$", "\\", "<a b=", "&amp;"};
    static const char kAscii[] = "$@%&#'\"`/\\<>=;{}()[]~qmstry_a1 \n\n\v\t\0";
    static const std::string pool = std::string(kAscii, sizeof kAscii - 1) +
                                    "\x81\x82\x83\x88\x9F\xE0\xFC\x40\x5C\x7C\x7B\x60\xA0\xB1\xDF\x80\xFD\xFF";
    std::mt19937 rng(20240602);
    std::vector<std::uint8_t> input;
    for (int i = 0; i < runs; ++i) {
        input.assign(2, 0);
        input[0] = static_cast<std::uint8_t>(rng());
        input[1] = static_cast<std::uint8_t>(rng());
        const std::size_t size = 2 + rng() % 300;
        while (input.size() < size) {
            if (rng() % 6 == 0) {
                const std::string piece = kPieces[rng() % std::size(kPieces)];
                input.insert(input.end(), piece.begin(), piece.end());
            } else {
                input.push_back(rng() % 8 == 0 ? static_cast<std::uint8_t>(rng())
                                               : static_cast<std::uint8_t>(pool[rng() % pool.size()]));
            }
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz_perl_mode: %d inputs\n", runs);
    return 0;
}
#endif
