#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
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
  // The node held under id; when there is none, the one make() gives, then
  // held under id (make may take id's text: it is not read after).
  template <class Make>
  TOsmNode* FindOrAdd(const std::string& id, Make make);
  bool Empty() const { return count == 0; }
  // Hands every node held to take, ordered as the node list orders their
  // keys; the index is left empty and take owns them. The nodes are sorted
  // where they are held, without a copy of the table.
  template <class Take>
  void TakeInKeyOrder(Take take);
  // Deletes every node held.
  void DeleteAll();

 private:
  struct Slot {
    std::uint64_t id;
    TOsmNode* node;  // null: a free slot
  };

  // The numbered nodes moved to the front of the table in order of id, the
  // others' folded ids with them in key order, taken out of texts.
  std::vector<std::pair<std::string, TOsmNode*>> SortForTaking();
  // Whether the number's key comes before text in the node list's order.
  static bool NumberBefore(std::uint64_t number, const std::string& text);
  void Clear();

  Slot* FindSlot(std::uint64_t id) const;
  // Makes room for one more numbered node.
  void Reserve();
  void Grow();

  std::vector<Slot> slots;
  std::size_t numbered = 0;
  std::unordered_map<std::string, TOsmNode*> texts;
  std::size_t count = 0;
};

template <class Make>
TOsmNode* OsmNodeIndex::FindOrAdd(const std::string& id, Make make) {
  std::uint64_t number = 0;
  if (NumberOf(id, number)) {
    Reserve();
    Slot* slot = FindSlot(number);
    if (slot->node == nullptr) {
      *slot = Slot{number, make()};
      ++numbered;
      ++count;
    }
    return slot->node;
  }
  auto held = texts.try_emplace(Folded(id), nullptr);
  if (held.second) {
    held.first->second = make();
    ++count;
  }
  return held.first->second;
}

template <class Take>
void OsmNodeIndex::TakeInKeyOrder(Take take) {
  const std::vector<std::pair<std::string, TOsmNode*>> named = SortForTaking();
  // Whole numbers sort by value in the key order; the two runs merge by it.
  std::size_t n = 0;
  for (const auto& entry : named) {
    while (n < numbered && NumberBefore(slots[n].id, entry.first)) take(slots[n++].node);
    take(entry.second);
  }
  for (; n < numbered; ++n) take(slots[n].node);
  Clear();
}
