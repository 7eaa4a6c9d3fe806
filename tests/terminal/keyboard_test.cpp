// The keyboard on a pipe standing for the terminal.
#include "terminal/keyboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace kal::terminal {
namespace {

// The keyboard's clock stands still at 1000; time passes only in the later times handed to Expire.
double g_now = 1000;
double Now() { return g_now; }

int OpenedPipe(int (&fds)[2]) {
  EXPECT_EQ(pipe(fds), 0);
  // A read of the empty pipe would otherwise block while the write end is open.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  return fds[0];
}

class KeyboardTest : public ::testing::Test {
 protected:
  ~KeyboardTest() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string TakeAll() {
    // The bar after each key keeps a two-byte key apart from two single ones.
    std::string keys;
    while (!keyboard_.Empty()) keys += keyboard_.Take() + "|";
    return keys;
  }
  // Must stay declared before keyboard_, whose initializer fills it; declared after, its own -1s
  // would overwrite the open descriptors.
  int fds_[2] = {-1, -1};
  Keyboard keyboard_{OpenedPipe(fds_), Now};
};

TEST_F(KeyboardTest, KeysComeDecodedAndCtrlCDropsThoseTypedBeforeIt) {
  Type("ab\x1b[D");
  Keyboard::News news = keyboard_.Read();
  EXPECT_FALSE(news.broke || news.suspend || news.gone || news.overflowBell);
  // The length is given because the key begins with a NUL, where a plain literal would end.
  EXPECT_EQ(TakeAll(), std::string("a|b|") + std::string("\0K", 2) + "|");
  Type("xy\x03z");
  news = keyboard_.Read();
  EXPECT_TRUE(news.broke);
  EXPECT_TRUE(keyboard_.BreakArrived());
  EXPECT_EQ(TakeAll(), "\x03|z|");
}

TEST_F(KeyboardTest, CtrlZIsARequestToSuspendNotAKey) {
  // The literal is split because \x1ab would read b as another hex digit.
  Type("a\x1a" "b");
  EXPECT_TRUE(keyboard_.Read().suspend);
  EXPECT_EQ(TakeAll(), "a|b|");
}

TEST_F(KeyboardTest, ALoneEscapeBecomesTheEscapeKeyOnceItsTimeIsUp) {
  Type("\x1b");
  keyboard_.Read();
  EXPECT_TRUE(keyboard_.Empty());
  const double left = keyboard_.ExpiresInMs(g_now);
  EXPECT_GT(left, 0);
  keyboard_.Expire(g_now + 1);  // a sequence would have its next byte by now
  EXPECT_TRUE(keyboard_.Empty());
  keyboard_.Expire(g_now + left);
  EXPECT_EQ(TakeAll(), "\x1b|");
  EXPECT_EQ(keyboard_.ExpiresInMs(g_now), -1);
}

TEST_F(KeyboardTest, KeysTurnedAwayByAFullQueueRingAndAHangUpIsTheEnd) {
  Type(std::string(KeyQueue::kCapacity + 10, 'k'));
  EXPECT_TRUE(keyboard_.Read().overflowBell);
  Type("more");
  EXPECT_FALSE(keyboard_.Read().overflowBell);  // while that bell still sounds
  g_now += 150;
  Type("m");
  EXPECT_TRUE(keyboard_.Read().overflowBell);
  EXPECT_FALSE(keyboard_.Read().gone);  // nothing there: not gone
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_TRUE(keyboard_.Read().gone);
}

// A break empties the queue on purpose: the keys behind it that find the
// queue full again ring no bell, in the same read or a later one.
TEST_F(KeyboardTest, NoBellForKeysDroppedOnceABreakIsUnderWay) {
  Type("\x03" + std::string(KeyQueue::kCapacity + 5, 'k'));
  Keyboard::News news = keyboard_.Read();
  EXPECT_TRUE(news.broke);
  EXPECT_FALSE(news.overflowBell);
  g_now += 1000;
  Type("more");
  EXPECT_FALSE(keyboard_.Read().overflowBell);
  EXPECT_EQ(keyboard_.Take(), "\x03");
}

}  // namespace
}  // namespace kal::terminal
