// Why a link or command line was refused, and the result of a step that may refuse.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.h"

namespace quillmar::links {

// The codes are fixed: the diagnostics report and the tests name them.
enum class LinkRejection : std::uint8_t {
  TooLong = 0,
  NotQuillmar = 1,
  UnknownAction = 2,
  BadCharacter = 3,
  ForbiddenPart = 4,
  ExtraSegments = 5,
  Missing = 6,
  BadEncoding = 7,
  ControlCharacter = 8,
  NotAnExpression = 9,
  UnknownFavorite = 10,
  UnknownArguments = 11,
};

// The snake_case word the diagnostics report writes.
std::string_view rejection_text(LinkRejection rejection);

// A value, or the first reason that applied.
template <class T>
class Refusable : public Result<T, LinkRejection> {
 public:
  using Result<T, LinkRejection>::Result;
  LinkRejection rejection() const { return this->error(); }
};

}  // namespace quillmar::links
