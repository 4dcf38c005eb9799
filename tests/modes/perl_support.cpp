// Helpers of the Perl-mode tests.
#include "modes/perl_support.h"

#include "modes/modes_support.h"
#include "modes/tokenize.h"

#include <gtest/gtest.h>

namespace orvane::test {

std::unique_ptr<TPerlFountain> NewPerlFountain() { return TStoreComponent::Create<TPerlFountain>(); }

// Perl sources follow the same '\n' and '|' row conventions as the other modes.
void SetPerlRows(TEditorStringList& Rows, std::string_view Source) { SetSourceRows(Rows, Source); }

// This uses Perl's kind names, so tokens read like "ScalarVar:$x" or "HereDoc:<<EOF".
std::string PerlDump(TFountainParser& Parser, std::string_view Row, const TRowAttributeData& State,
                     std::string_view NextRow) {
    return DumpRowTokens(Parser, Row, PerlTokenKindName, State, NextRow);
}

// This overload gives DumpSource with Perl's kind names built in.
std::string DumpSource(TPerlFountain& Mode, std::string_view Source) {
    return DumpSource(Mode, Source, PerlTokenKindName);
}

}  // namespace orvane::test
