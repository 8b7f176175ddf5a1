/*
 * Records each message and confirmation with its kind, text and caption, and answers each from its
 * own reply queue through Reply, which falls back to the default reply once that queue is empty.
 */
#include "RecordingMessenger.h"

#include <utility>

namespace wuxtest {

char RecordingMessenger::Message(std::string text, std::string caption) {
  recorded.push_back({Kind::Message, std::move(text), std::move(caption)});
  return Reply(messageReplies);
}

char RecordingMessenger::Message_confirm(std::string text, std::string caption) {
  recorded.push_back({Kind::Confirm, std::move(text), std::move(caption)});
  return Reply(confirmReplies);
}

std::vector<std::string> RecordingMessenger::texts() const {
  std::vector<std::string> all;
  for (const Record& r : recorded) all.push_back(r.text);
  return all;
}

std::string RecordingMessenger::lastText() const {
  return recorded.empty() ? std::string() : recorded.back().text;
}

char RecordingMessenger::Reply(std::deque<char>& replies) {
  // Each call uses up one reply, front first.
  if (replies.empty()) return defaultReply;
  const char reply = replies.front();
  replies.pop_front();
  return reply;
}

}  // namespace wuxtest
