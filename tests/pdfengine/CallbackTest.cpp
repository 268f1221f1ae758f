// Engine callbacks: routing by handle, text form, stream buffers, handler errors, threads.
#include "pdfengine/EngineRegistry.h"
#include "pdfengine/PDFInterface.h"

#include "FixtureProbe.h"
#include "SystemCodePageScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace folion::pdf::test {
namespace {

// One recorded callback: which handler fired, its number and its text. The defaulted == lets a
// whole sequence be compared with one EXPECT_EQ.
struct Event {
  std::string kind;
  std::int32_t number;
  std::u16string text;
  friend bool operator==(const Event&, const Event&) = default;
};

// A binding with every event recorded.
struct Recorder {
  std::vector<Event> events;
  // Each handler captures this, so the Recorder must stay alive while pdf can still fire them.
  void attach(TPDFInterface& pdf) {
    // Builds the shared-signature handler for one kind. kind is always a string literal here, so
    // the captured pointer stays valid for as long as the handler exists.
    auto record = [this](const char* kind) {
      return [this, kind](TPDFInterface&, std::int32_t n, const std::u16string& t) { events.push_back({kind, n, t}); };
    };
    pdf.OnError = record("error");
    pdf.OnMessage = record("message");
    pdf.OnGetText = record("gettext");
    pdf.OnStreamOpen = record("open");
    // Stream write and close carry no number or text, so they are recorded as 0 and empty.
    pdf.OnStreamWrite = [this](TPDFInterface&) { events.push_back({"write", 0, u""}); };
    pdf.OnStreamClose = [this](TPDFInterface&) { events.push_back({"close", 0, u""}); };
  }
};

TEST(Callbacks, TextIsReadAsTheLibrarySendsIt) {
  // The code page is pinned so that the 8-bit library's text converts to the same UTF-16 as the
  // wide library's, whatever the host's setting.
  SystemCodePageScope codePage(1252);
  static char16_t wide[] = u"caf\u00E9";
  static char narrow[] = "caf\xE9";
  struct Case {
    const char* library;
    void* text;
  };
  // The same six events run against the Unicode fixture with UTF-16 text and against the 8-bit
  // fixture with single-byte text. Both must leave exactly the same UTF-16 record.
  for (const Case& c : {Case{FIXTURE_ENGINE, wide}, Case{FIXTURE_ENGINE_8BIT, narrow}}) {
    SCOPED_TRACE(c.library);
    TPDFInterface pdf;
    Recorder rec;
    rec.attach(pdf);
    ASSERT_TRUE(pdf.StartEngine(c.library));
    pdf.ExecCommand(FIXTURE_CMD_FIRE_ERROR, 7, c.text, 0);
    pdf.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE, 1, c.text, 0);
    pdf.ExecCommand(FIXTURE_CMD_FIRE_GETTEXT, 3, c.text, 0);
    // Stream-open text is handed over in 8-bit form even with the Unicode library, and it must
    // still arrive as the same UTF-16 string.
    pdf.ExecCommand(FIXTURE_CMD_FIRE_STREAMOPEN, 0, narrow, 0);  // always 8-bit
    pdf.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE, 2, nullptr, 0);    // fixed: null text reads as empty
    pdf.ExecCommand(FIXTURE_CMD_FIRE_STREAMCLOSE, 0, nullptr, 0);
    // The list is in firing order, so a reordered, dropped or doubled callback fails the
    // comparison.
    const std::vector<Event> expected = {
        {"error", 7, u"caf\u00E9"}, {"message", 1, u"caf\u00E9"}, {"gettext", 3, u"caf\u00E9"},
        {"open", 0, u"caf\u00E9"},  {"message", 2, u""},          {"close", 0, u""},
    };
    EXPECT_EQ(rec.events, expected);
  }
}

TEST(Callbacks, StreamBufferIsSetOnlyDuringTheWriteEvent) {
  TPDFInterface pdf;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  char bytes[] = "%PDF-1.4";
  const void* seenBuffer = nullptr;
  // -5 matches neither a real size nor the 0 reported for a rejected range, so a handler that
  // never ran shows up.
  std::int32_t seenSize = -5;
  pdf.OnStreamWrite = [&](TPDFInterface& sender) {
    seenBuffer = sender.StreamBuffer();
    seenSize = sender.StreamBufferSize();
  };
  // The fixture passes bytes with length 8 to the write callback. Inside the handler, StreamBuffer
  // and StreamBufferSize must return exactly those.
  pdf.ExecCommand(FIXTURE_CMD_FIRE_STREAMWRITE, 0, bytes, 8);
  EXPECT_EQ(seenBuffer, bytes);
  EXPECT_EQ(seenSize, 8);
  // Once the write event has returned, the buffer is no longer offered.
  EXPECT_EQ(pdf.StreamBuffer(), nullptr);
  EXPECT_EQ(pdf.StreamBufferSize(), 8);  // the last length stays

  // Fixed: a negative length or a null buffer offers nothing instead of a bogus range.
  pdf.ExecCommand(FIXTURE_CMD_FIRE_STREAMWRITE, 0, bytes, -3);
  // With length -3 the handler still runs, but it sees a null buffer and size 0.
  EXPECT_EQ(seenBuffer, nullptr);
  EXPECT_EQ(seenSize, 0);
  pdf.ExecCommand(FIXTURE_CMD_FIRE_STREAMWRITE, 0, nullptr, 10);
  // A null buffer with a positive length also reports size 0.
  EXPECT_EQ(seenSize, 0);
}

TEST(Callbacks, UnknownHandlesAndMissingHandlersAreIgnored) {
  TPDFInterface pdf;
  Recorder rec;
  rec.attach(pdf);
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  static char16_t text[] = u"x";
  // The last argument picks the handle the message is fired for. 999999 belongs to no binding, so
  // no handler of pdf runs.
  pdf.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE_AS, 1, text, 999999);  // nobody owns that handle
  EXPECT_TRUE(rec.events.empty());

  TPDFInterface silent;  // no handlers at all
  ASSERT_TRUE(silent.StartEngine(FIXTURE_ENGINE));
  // A binding with no handlers must take callbacks and stream writes without failing.
  silent.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE, 1, text, 0);
  silent.ExecCommand(FIXTURE_CMD_FIRE_STREAMWRITE, 0, text, 2);
  // The other component's message reaches only the other component.
  pdf.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE_AS, 4, text, static_cast<std::int32_t>(silent.FPDF()));
  // The message fired through pdf but addressed to silent's handle goes to silent, which has no
  // handler, so rec still sees nothing.
  EXPECT_TRUE(rec.events.empty());
}

TEST(Callbacks, GetTextHandlerAnswersThroughSetResult) {
  FixtureProbe probe(FIXTURE_ENGINE);
  TPDFInterface pdf;
  pdf.OnGetText = [](TPDFInterface& sender, std::int32_t, const std::u16string& field) {
    // Any field other than "Name" gets an empty answer of size 0.
    const std::string answer = field == u"Name" ? "Alice" : "";
    sender.SetResult(LUMO_RESULT_TEXT8, answer.c_str(), static_cast<std::int32_t>(answer.size()));
  };
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  static char16_t field[] = u"Name";
  pdf.ExecCommand(FIXTURE_CMD_FIRE_GETTEXT, 0, field, 0);
  // The handler's SetResult must reach the engine under this binding's handle, traced as type 1
  // with the answer's byte length of 5.
  EXPECT_EQ(probe.traceOf(pdf.FPDF()).back(), "SetResult h=" + std::to_string(pdf.FPDF()) + " type=1 size=5 text=Alice");
}

// A handler's exception cannot pass the engine's C frames; it reaches the caller once the
// engine call has returned, and the binding stays usable.
TEST(Callbacks, HandlerErrorsReachTheCallerAfterTheEngineReturns) {
  FixtureProbe probe(FIXTURE_ENGINE);
  TPDFInterface pdf;
  int calls = 0;
  pdf.OnMessage = [&](TPDFInterface&, std::int32_t, const std::u16string&) {
    ++calls;
    throw std::runtime_error("disk full");
  };
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  static char16_t text[] = u"x";
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the
          // exception's type.
          pdf.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE, 1, text, 0);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "disk full");
          throw;
        }
      },
      std::runtime_error);
  // The handler ran exactly once: the error was neither retried nor swallowed.
  EXPECT_EQ(calls, 1);
  pdf.OnMessage = nullptr;
  // The next forwarded call reaches the engine and returns true, which shows that no stored
  // exception is rethrown later.
  EXPECT_EQ(pdf.SetIProp(10, 8), true);  // nothing left pending
}

// Two bindings with two engines on two threads at once: each sees only its own callbacks.
TEST(Callbacks, TwoThreadsTwoEnginesEachGetTheirOwnCallbacks) {
  // 500 messages per thread give the two loops many chances to interleave.
  constexpr int kMessages = 500;
  std::atomic<int> ready{0};
  auto worker = [&](char16_t tag, std::vector<std::u16string>& received, bool& started) {
    TPDFInterface pdf;
    pdf.OnMessage = [&](TPDFInterface&, std::int32_t, const std::u16string& text) { received.push_back(text); };
    started = pdf.StartEngine(FIXTURE_ENGINE);
    // Each thread waits until both have started their engines, so the two firing loops overlap in
    // time.
    ++ready;
    while (ready < 2) std::this_thread::yield();  // both engines run at once
    // A one-character, null-terminated text tags every message with its thread.
    char16_t text[] = {tag, 0};
    // If the start failed the loop is skipped. The result goes back through started and is
    // asserted on the main thread after join.
    for (int i = 0; i < kMessages && started; ++i) {
      pdf.ExecCommand(FIXTURE_CMD_FIRE_MESSAGE, i, text, 0);
      // Every 50th message, a forwarded SetIProp call is mixed into the callback traffic.
      if (i % 50 == 0) pdf.SetIProp(10, i);
    }
  };
  std::vector<std::u16string> receivedA, receivedB;
  bool startedA = false, startedB = false;
  // std::ref makes the worker fill the main thread's vectors and flags rather than copies of them.
  std::thread a(worker, u'A', std::ref(receivedA), std::ref(startedA));
  std::thread b(worker, u'B', std::ref(receivedB), std::ref(startedB));
  a.join();
  b.join();
  ASSERT_TRUE(startedA && startedB);
  // A message routed to the wrong binding would put a "B" into A's list or change the count of
  // 500.
  EXPECT_EQ(receivedA, std::vector<std::u16string>(kMessages, u"A"));
  EXPECT_EQ(receivedB, std::vector<std::u16string>(kMessages, u"B"));
}

TEST(Callbacks, RegistryOperationsFromManyThreads) {
  auto& registry = EngineRegistry::instance();
  // Other tests may leave entries behind, so only the change in size is checked.
  const std::size_t before = registry.size();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &registry] {
      // Each thread uses a distinct pointer value as the owner. Only its identity is compared.
      auto* self = reinterpret_cast<TPDFInterface*>(static_cast<std::uintptr_t>(0x1000 * (t + 1)));
      for (LumoHandle h = 1; h <= 200; ++h) {
        // The ranges are disjoint per thread, so no thread removes another thread's handle. For
        // example, t=2 and h=5 give 902005.
        const LumoHandle handle = 900000 + static_cast<LumoHandle>(t) * 1000 + h;
        registry.add(handle, self);
        EXPECT_EQ(registry.find(handle), self);
        registry.remove(handle, self);
        EXPECT_EQ(registry.find(handle), nullptr);
      }
    });
  }
  for (auto& th : threads) th.join();
  // Every entry that was added was also removed, so the size returns to its earlier value.
  EXPECT_EQ(registry.size(), before);

  // A late stop never removes the entry of a newer owner of the same number.
  auto* older = reinterpret_cast<TPDFInterface*>(std::uintptr_t{0x10});
  auto* newer = reinterpret_cast<TPDFInterface*>(std::uintptr_t{0x20});
  registry.add(990001, older);
  // The same number is registered again by a second owner, which replaces the first as what find
  // returns.
  registry.add(990001, newer);
  // The removal names the older owner, so the newer owner's entry must survive it.
  registry.remove(990001, older);
  EXPECT_EQ(registry.find(990001), newer);
  // Cleanup, so later tests see the registry's earlier size.
  registry.remove(990001, newer);
}

}  // namespace
}  // namespace folion::pdf::test
