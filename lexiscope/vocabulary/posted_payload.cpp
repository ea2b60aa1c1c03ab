#include "lexiscope/vocabulary/posted_payload.h"

#include <utility>

namespace Lexiscope {

PostedPayload::~PostedPayload() { DestroyPostedPayload(*this); }

void DestroyPostedPayload(PostedPayload& record) {
  record.shared.reset();
  record.list.reset();
  record.text.reset();
}

PostedPayload& MakeTextPayload(PostedPayload& record, std::u16string_view text) {
  DestroyPostedPayload(record);
  record.text = std::make_shared<std::u16string>(text);
  return record;
}

PostedPayload& MakeListPayload(PostedPayload& record, const std::vector<std::u16string>& list) {
  DestroyPostedPayload(record);
  record.list = std::make_shared<std::vector<std::u16string>>(list);
  return record;
}

PostedPayload& MakeSharedPayload(PostedPayload& record, std::shared_ptr<void> shared) {
  DestroyPostedPayload(record);
  record.shared = std::move(shared);
  return record;
}

std::unique_ptr<PostedPayload> NewTextPayload(std::u16string_view text) {
  auto record = std::make_unique<PostedPayload>();
  MakeTextPayload(*record, text);
  return record;
}

std::unique_ptr<PostedPayload> NewListPayload(const std::vector<std::u16string>& list) {
  auto record = std::make_unique<PostedPayload>();
  MakeListPayload(*record, list);
  return record;
}

std::unique_ptr<PostedPayload> NewSharedPayload(std::shared_ptr<void> shared) {
  auto record = std::make_unique<PostedPayload>();
  MakeSharedPayload(*record, std::move(shared));
  return record;
}

}  // namespace Lexiscope
