// The record that travels with the engine layer's WM_APP messages to the main frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lexiscope {

// Three shared references, each possibly empty; the makers fill exactly one. Ownership of the
// record travels with its message as a std::unique_ptr<PostedPayload>; whoever ends up holding
// it frees it exactly once, also when the message is never delivered.
struct PostedPayload {
  PostedPayload() = default;
  PostedPayload(const PostedPayload&) = delete;
  PostedPayload& operator=(const PostedPayload&) = delete;
  // Releases the references as DestroyPostedPayload does.
  ~PostedPayload();

  std::shared_ptr<std::u16string> text;
  // A copy made for the message.
  std::shared_ptr<std::vector<std::u16string>> list;
  // A reference the producer keeps using (such as a profile's title list); not copied.
  std::shared_ptr<void> shared;
};

// Each maker empties all three references, then fills its own, and returns the record.
PostedPayload& MakeTextPayload(PostedPayload& record, std::u16string_view text);
PostedPayload& MakeListPayload(PostedPayload& record, const std::vector<std::u16string>& list);
PostedPayload& MakeSharedPayload(PostedPayload& record, std::shared_ptr<void> shared);

// Releases shared, then list, then text; the record itself is freed by its owner.
void DestroyPostedPayload(PostedPayload& record);

// A new record filled by the maker of the same name, ready to be posted.
std::unique_ptr<PostedPayload> NewTextPayload(std::u16string_view text);
std::unique_ptr<PostedPayload> NewListPayload(const std::vector<std::u16string>& list);
std::unique_ptr<PostedPayload> NewSharedPayload(std::shared_ptr<void> shared);

}  // namespace Lexiscope
