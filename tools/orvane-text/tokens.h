// orvane-text tokens: every token of a file as the editor's syntax mode colours it.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// Runs "orvane-text tokens ARGS": prints the tokens, returns the exit status. Throws
// std::runtime_error on a usage error, orvane::Exception when the file cannot be read.
int TokensCommand(const std::vector<std::string>& Args);

}  // namespace orvane
