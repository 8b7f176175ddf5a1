#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TOsmNode;

// The nodes a ways read makes, found by their ids exactly as the node list
// would find them by key (blanks before the id, letter case and anything
// after a zero byte make no difference): an id that is a whole number
// without leading zeros by its value in an open-addressing table, any other
// id by its folded text. The index owns the nodes it holds until it hands
// them over.
class OsmNodeIndex {
 public:
  OsmNodeIndex() = default;
  OsmNodeIndex(const OsmNodeIndex&) = delete;
  OsmNodeIndex& operator=(const OsmNodeIndex&) = delete;
  ~OsmNodeIndex();

  // A whole number of at most 19 digits without a leading zero (or "0").
  static bool WholeNumber(const char* text, std::size_t length, std::uint64_t& value);
  // What the natural case-blind key order compares of a key: the text
  // after its leading blanks up to a zero byte, lower-cased. Two keys are
  // one key when these are equal.
  static std::string Folded(const std::string& key);
  // The id's number when its folded text is a whole number: the ids the
  // index finds by value.
  static bool NumberOf(const std::string& id, std::uint64_t& value);

  // Null when no node of the id is held.
  TOsmNode* Find(const std::string& id) const;
  // Holds node under id, which no node held has.
  void Add(const std::string& id, TOsmNode* node);
  bool Empty() const { return count == 0; }
  // Every node held, ordered as the node list orders their keys; the index
  // is left empty and the caller owns them.
  std::vector<TOsmNode*> TakeInKeyOrder();
  // Deletes every node held.
  void DeleteAll();

 private:
  struct Slot {
    std::uint64_t id;
    TOsmNode* node;  // null: a free slot
  };

  Slot* FindSlot(std::uint64_t id) const;
  void Grow();

  std::vector<Slot> slots;
  std::size_t numbered = 0;
  std::unordered_map<std::string, TOsmNode*> texts;
  std::size_t count = 0;
};
