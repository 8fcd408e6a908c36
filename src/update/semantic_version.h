// Semantic versions (major.minor.patch, optional pre-release, optional build metadata) and their
// precedence, which decides whether an offered version is newer than the running one.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace quillmar::update {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty for a release
  std::string build;                     // kept as written; never compared
};

// The whole text must be one version: no "v" prefix, no white space, no leading zeros in
// numbers, no empty identifiers.
Result<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence: numbers first, then a pre-release sorts before its release; build metadata is
// ignored, so 1.0.0+a and 1.0.0+b are equal.
std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace quillmar::update
