#pragma once
// The one bound on nesting for every JSON the game reads: files nesting deeper
// are refused before they are parsed, and every walk over parsed JSON stops
// there, so no input can run a recursion off the stack.
#include <cstddef>
#include <string_view>

namespace cb {

/// Arrays and objects inside each other, at most this many (scene files need
/// about twice their object depth).
constexpr int kMaxJsonDepth = 200;

/// The byte offset where `text` first nests deeper than kMaxJsonDepth, or
/// npos when it never does. Strings are skipped, so brackets in names count
/// for nothing; text that is not JSON is left for the parser to refuse.
size_t jsonTooDeepAt(std::string_view text);

}  // namespace cb
