#include "foundation/objects/message_object.h"

#include "platform/ui/events.h"

namespace zq {

void MessageObject::PostObjectMessage(const ObjectMessage& message) {
  const ObjectId id = posted_.emplace_back(*this, message).id;
  TbxPostEvent({.what = kObjectMessageEvent, .message = static_cast<uint32_t>(id)});
}

// The message is taken off first, because the target may well end its life in answer to it.
bool MessageObject::DeliverPostedMessage(const EventRecord& event) {
  const Posted* posted = FindById<Posted>(static_cast<ObjectId>(event.message));
  if (!posted) return false;
  MessageObject& target = posted->target;
  const ObjectMessage message = posted->message;
  target.posted_.remove_if([posted](const Posted& other) { return &other == posted; });
  return target.HandleObjectMessage(message);
}

}  // namespace zq
