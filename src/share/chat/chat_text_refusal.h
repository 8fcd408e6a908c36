// Why a shared roll cannot become a chat message; every one answers the share "failed".
#pragma once

#include <cstdint>

namespace quillmar::share {

enum class ChatTextRefusal : std::uint8_t {
  TooManyValues,      // more than 101 values, refused before the expression is read
  BadExpression,      // the expression fails the native check
  ModeNeedsPlainD20,  // advantage or disadvantage on anything but a single added 1d20
  ValueOutOfRange,    // a value of 0 or above the die's sides
  TooFewValues,       // the dice ran out of values
  ValuesLeftOver,     // values remain after the last term
  LabelTooLong,       // more than 64 characters after trimming
  NameRefused,        // the display name cleans to more than 32 characters
};

}  // namespace quillmar::share
