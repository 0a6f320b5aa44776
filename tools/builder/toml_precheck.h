#pragma once
// A lexical pass over a quiz source before the TOML parser sees it.
//
// TOML allows characters outside ASCII only inside strings and comments.
// Debian's toml++ 3.3.0 reaches an "unreachable" branch (undefined behaviour)
// when it meets some of them elsewhere, for example in an unquoted accented
// key such as `réponse = "..."`, the commonest slip of a French author, or
// at the start of the line after a line-ending backslash in a """ string.
// This pass finds those characters first and reports them with a message
// that says what to do.

#include <optional>
#include <string>
#include <string_view>

#include "tools/builder/diagnostics.h"

namespace varlo::tools {

struct PrecheckFault {
    SourcePlace place;
    std::string message;  // French
};

std::optional<PrecheckFault> precheckToml(std::string_view text);

}  // namespace varlo::tools
