#pragma once

#include <list>

#include "foundation/objects/persistent_object.h"
#include "platform/system/id_registry.h"

namespace zq {

struct EventRecord;

inline constexpr int kObjectMessageEvent = 12;

struct ObjectMessage {
  ObjectId sender = 0;  // FindById<MessageObject> finds it, if it still exists
  int32_t code = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
};

// An object that can be told things, at once or by way of the event queue.
class MessageObject : public PersistentObject {
 public:
  ObjectId Id() const { return id_; }

  // Whether the message was understood.
  bool SendObjectMessage(const ObjectMessage& message) { return HandleObjectMessage(message); }
  void PostObjectMessage(const ObjectMessage& message);
  // For whoever takes a kObjectMessageEvent. A message whose target has gone is dropped.
  static bool DeliverPostedMessage(const EventRecord& event);

 protected:
  virtual bool HandleObjectMessage(const ObjectMessage&) { return false; }

 private:
  struct Posted {
    Posted(MessageObject& target, ObjectMessage message) : target(target), message(message) {}
    MessageObject& target;
    ObjectMessage message;
    RegisteredId<Posted> id{this};
  };

  RegisteredId<MessageObject> id_{this};
  std::list<Posted> posted_;
};

}  // namespace zq
