// Why a link or command line was refused, and the result of a step that may refuse.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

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
class Refusable {
 public:
  Refusable(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Refusable(LinkRejection r) : v_(std::in_place_index<1>, r) {}          // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  LinkRejection rejection() const { return std::get<1>(v_); }

 private:
  std::variant<T, LinkRejection> v_;
};

}  // namespace quillmar::links
