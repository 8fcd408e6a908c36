/*
 * Maps each refusal code to its word with a switch over string literals, so the returned views
 * stay valid for the whole run of the program.
 */
#include "links/request/link_rejection.h"

namespace quillmar::links {

std::string_view rejection_text(LinkRejection rejection) {
  // There is no default label, so a compiler that warns about unhandled enum values can point out
  // a code added without a word.
  switch (rejection) {
    case LinkRejection::TooLong: return "too_long";
    case LinkRejection::NotQuillmar: return "not_quillmar";
    case LinkRejection::UnknownAction: return "unknown_action";
    case LinkRejection::BadCharacter: return "bad_character";
    case LinkRejection::ForbiddenPart: return "forbidden_part";
    case LinkRejection::ExtraSegments: return "extra_segments";
    case LinkRejection::Missing: return "missing";
    case LinkRejection::BadEncoding: return "bad_encoding";
    case LinkRejection::ControlCharacter: return "control_character";
    case LinkRejection::NotAnExpression: return "not_an_expression";
    case LinkRejection::UnknownFavorite: return "unknown_favorite";
    case LinkRejection::UnknownArguments: return "unknown_arguments";
  }
  return "unknown_arguments";  // unreachable: every code is listed above
}

}  // namespace quillmar::links
