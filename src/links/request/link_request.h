// A parsed request from a link or the command line. Its byte length travels beside it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "links/request/link_rejection.h"

namespace quillmar::links {

struct OpenRequest {
  bool operator==(const OpenRequest&) const = default;
};
// The trimmed expression as the sender wrote it (case and inner spacing kept).
struct RollRequest {
  std::string expression;
  bool operator==(const RollRequest&) const = default;
};
// The trimmed name; whether a favourite has it is decided later.
struct FavoriteRequest {
  std::string name;
  bool operator==(const FavoriteRequest&) const = default;
};
struct RejectedRequest {
  LinkRejection reason;
  bool operator==(const RejectedRequest&) const = default;
};

// Alternatives in the order of their kind codes: open 0, roll 1, favorite 2, rejected 3.
using LinkRequest = std::variant<OpenRequest, RollRequest, FavoriteRequest, RejectedRequest>;

inline LinkRequest rejected(LinkRejection reason) { return RejectedRequest{reason}; }

// A refusal of a parsing step becomes a rejected request.
inline LinkRequest request_or_rejected(Refusable<LinkRequest> parsed) {
  if (!parsed) return rejected(parsed.rejection());
  return std::move(*parsed);
}

}  // namespace quillmar::links
