// The order of the sort command: Japanese collation without regard to case (QCollator).
#pragma once

#include "app/transform.h"

namespace orvane {

// A stable permutation of Lines in Japanese collation order, letter case ignored.
std::vector<std::size_t> JapaneseOrder(std::span<const std::u16string> Lines);

}  // namespace orvane
