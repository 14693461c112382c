/*
 * Checks how objects go to and from byte images, how a stream over a handle reads and appends, and
 * when messages between objects arrive. A small object with a rectangle and a text is saved
 * through its WriteToStream and loaded through its ReadFromStream, which must take the fields in
 * the same order. Posted messages wait in the event queue until the test takes them out and
 * delivers them.
 */
#include <gmock/gmock.h>

#include "foundation/objects/message_object.h"
#include "foundation/streams/object_stream.h"
#include "platform/ui/events.h"
#include "support/hex.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using test::Hex;
using testing::ElementsAre;
using testing::ElementsAreArray;

struct Label : PersistentObject {
  Error WriteToStream(StreamBase& out) const override {
    Error error = out.StreamWriteRect(rect);
    KeepFirstError(error, out.StreamWriteLong(text.size()));
    KeepFirstError(error, out.Write(AsBytes(text)));
    return error;
  }
  Error ReadFromStream(StreamBase& in) override {
    // A rect that cannot be read becomes a default one; on a stream cut that early the handle read
    // below fails as well, and its error is the one returned.
    rect = in.StreamReadRect().ValueOr({});
    const Result<OwnedHandle> stored = in.StreamReadHandle();
    if (stored) text = AsText(stored->Span());
    return stored.GetError();
  }
  Error Load(const Bytes& image) {
    return LoadFromHandle(OwnedHandle(TbxNewHandleFrom(image)).Get());
  }

  Rect rect;
  std::string text;
};

TEST(PersistentObject, LoadsEitherOrderSavesItsOwnAndRefusesACutImage) {
  // Label writes the last 14 bytes: four words for the rect, where fcff is -4, a four-byte length
  // and two characters. The four bytes before them are not its own.
  const Bytes native = Hex("0000 0500 0100 0200 0300 fcff 02000000 'hi'");
  for (const Bytes& image : {native, Hex("0100 0005 0001 0002 0003 fffc 00000002 'hi'")}) {
    Label label;
    ASSERT_EQ(label.Load(image), kNoErr);
    EXPECT_EQ(label.rect, Rect(1, 2, 3, -4));
    EXPECT_THAT(label.SaveToHandle()->Span(), ElementsAreArray(native));
    for (size_t size = 0; size < image.size(); ++size) {
      EXPECT_EQ(label.Load({image.begin(), image.begin() + size}), kErrEndOfFile);
    }
  }
  EXPECT_EQ(Label().Load(Hex("0000 0500 0000000000000000 ffffffff")), kErrEndOfFile);

  // An object that cannot write all of itself gives its error, never a partial image.
  struct Unwritable : PersistentObject {
    Error WriteToStream(StreamBase& out) const override {
      IgnoreError(out.StreamWriteWord(1));
      return kErrMemoryFull;
    }
  };
  EXPECT_EQ(Unwritable().SaveToHandle().GetError(), kErrMemoryFull);
}

TEST(HandleStream, GivesWhatIsLeftAndIsWrittenOnlyAtItsEnd) {
  HandleStream stream(Hex("'abc'"));
  Bytes buffer(2);
  EXPECT_EQ(stream.Read(buffer), kNoErr);
  EXPECT_EQ(stream.Write(buffer), kErrStreamNotAtEnd);
  // One byte is left, so the buffer becomes 'cb' and the position reaches the end, which lets the
  // next write succeed.
  EXPECT_EQ(stream.Read(buffer), kErrEndOfFile);
  EXPECT_EQ(stream.Write(buffer), kNoErr);
  EXPECT_EQ(AsText(stream.Detach()->Span()), "abccb");
}

TEST(MessageObject, APostedMessageArrivesOnceAndOnlyWhileItsTargetLives) {
  struct Listener : MessageObject {
    bool HandleObjectMessage(const ObjectMessage& message) override {
      codes.push_back(message.code);
      return true;
    }
    std::vector<int> codes;
  } listener;
  const test::ScriptedUser user;
  listener.PostObjectMessage({.code = 1});
  // This listener is destroyed when the statement ends, so its message is queued without a living
  // target.
  Listener().PostObjectMessage({.code = 2});
  listener.SendObjectMessage({.code = 3});

  for (const bool arrives : {true, false}) {
    EventRecord event;
    ASSERT_TRUE(TbxGetNextEvent(EventMaskOf(kObjectMessageEvent), event));
    EXPECT_EQ(MessageObject::DeliverPostedMessage(event), arrives);
    EXPECT_FALSE(MessageObject::DeliverPostedMessage(event));
  }
  EXPECT_THAT(listener.codes, ElementsAre(3, 1));
}

}  // namespace
}  // namespace zq
