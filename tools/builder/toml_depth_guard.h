#pragma once
// A bound on how deeply a quiz source nests, checked before the TOML parser
// sees it. The parser follows dotted keys (a.b.c = 1) and table headers
// ([a.b.c]) by recursion with no limit of its own, so a key of some
// thousands of parts overflows the stack. This pass counts the levels a key
// or header opens, together with the inline tables and arrays around it, and
// refuses a source that goes deeper than any quiz needs. It also refuses a
// table header whose '[' is followed by something that cannot start a name
// ("[{"), on which the parser's checked build stops on an assertion.

#include <optional>
#include <string_view>

#include "tools/builder/toml_precheck.h"

namespace varlo::tools {

// A quiz source needs three levels ([[question]], a key, a list of codes).
inline constexpr int kMaxTomlDepth = 32;

std::optional<PrecheckFault> checkTomlDepth(std::string_view text);

}  // namespace varlo::tools
