#pragma once

#include <deque>
#include <string>
#include <vector>

#include "TMessenger.h"

namespace wuxtest {

// A message sink that records every message and confirmation with its
// caption, and answers from scripted replies: each kind takes its replies
// from its own queue, in order, and gives the default reply (0 unless set)
// once the queue is empty.
class RecordingMessenger : public TMessenger0 {
 public:
  enum class Kind { Message, Confirm };
  struct Record {
    Kind kind;
    std::string text;
    std::string caption;
  };

  char Message(std::string text, std::string caption) override;
  char Message_confirm(std::string text, std::string caption) override;

  void QueueMessageReply(char reply) { messageReplies.push_back(reply); }
  void QueueConfirmReply(char reply) { confirmReplies.push_back(reply); }
  void set_DefaultReply(char reply) { defaultReply = reply; }

  const std::vector<Record>& records() const { return recorded; }
  // The texts of every message and confirmation, in the order they came.
  std::vector<std::string> texts() const;
  // The text of the last record; empty when nothing came.
  std::string lastText() const;
  void clear() { recorded.clear(); }

 private:
  char Reply(std::deque<char>& replies);

  std::vector<Record> recorded;
  std::deque<char> messageReplies;
  std::deque<char> confirmReplies;
  char defaultReply = 0;
};

}  // namespace wuxtest
