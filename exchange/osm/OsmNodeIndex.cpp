/*
 * Keeps the nodes made while ways are read, keyed by id, in one of two stores. An id whose folded
 * text is a whole number goes by value into a linear-probing table of slots; any other id goes by
 * its folded text into a hash map. FindOrAdd calls Reserve before probing, and Grow re-inserts
 * every held slot into a table twice the size. TakeInKeyOrder sorts the numbered slots in place,
 * merges them with the sorted text keys, then Clear empties both stores. count covers both stores,
 * numbered only the table.
 */
#include "OsmNodeIndex.h"

#include <algorithm>
#include <utility>

#include "AlphanumComp.h"
#include "TOsmRead.h"
#include "WuxAsciiCase.h"

namespace {

// Any 19-digit number is below 2^64, so the accumulation in WholeNumber cannot overflow.
constexpr std::size_t kMaxDigits = 19;
constexpr unsigned kRunBits = 4;

std::uint64_t Spread(std::uint64_t id) {
  return id * 0x9E3779B97F4A7C15ull;
}

}  // namespace

bool OsmNodeIndex::WholeNumber(const char* text, std::size_t length, std::uint64_t& value) {
  // "007" is not a whole number here, so it is held by its text, apart from 7.
  if (length == 0 || length > kMaxDigits || (text[0] == '0' && length > 1)) return false;
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // A byte below '0' wraps to a large unsigned value, so the single test against 9 rejects bytes
    // on both sides of the digits.
    const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
    if (digit > 9) return false;
    number = number * 10 + digit;
  }
  value = number;
  return true;
}

std::string OsmNodeIndex::Folded(const std::string& key) {
  std::size_t start = key.find_first_not_of(' ');
  // An all-blank key folds to the empty text.
  if (start == std::string::npos) start = key.size();
  std::size_t stop = key.find('\0', start);
  if (stop == std::string::npos) stop = key.size();
  std::string folded(key, start, stop - start);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

bool OsmNodeIndex::NumberOf(const std::string& id, std::uint64_t& value) {
  if (WholeNumber(id.data(), id.size(), value)) return true;
  // A second try is made only when folding can change the text: a leading blank or a zero byte.
  // Lower-casing never makes a digit. For example, " 42" folds to "42" and is held as 42.
  if (id.empty() || (id[0] != ' ' && id.find('\0') == std::string::npos)) return false;
  const std::string folded = Folded(id);
  return WholeNumber(folded.data(), folded.size(), value);
}

OsmNodeIndex::~OsmNodeIndex() {
  DeleteAll();
}

// Ids of one run of sixteen share a run of slots: files list nodes, and
// ways name them, mostly in order of id, so that one line of memory serves
// many lookups in a row. The runs themselves are spread over the table.
OsmNodeIndex::Slot* OsmNodeIndex::FindSlot(std::uint64_t id) const {
  const std::size_t mask = slots.size() - 1;
  // Ids 0 to 15 share one run. The spread product's upper bits place the run, the id's low four
  // bits place the slot within it, and the mask wraps the result to the table size, a power of
  // two.
  const std::uint64_t run = Spread(id >> kRunBits) >> 20;
  std::size_t at =
      static_cast<std::size_t>((run << kRunBits) | (id & ((1u << kRunBits) - 1))) & mask;
  // The probe always ends, because Reserve keeps at least a quarter of the slots free.
  for (;;) {
    const Slot& slot = slots[at];
    if (slot.node == nullptr || slot.id == id) return const_cast<Slot*>(&slot);
    at = (at + 1) & mask;
  }
}

// Filled to three quarters at most: probes stay short, and a table of
// millions of nodes stays half the size a half-filled one would be.
void OsmNodeIndex::Reserve() {
  if (4 * (numbered + 1) > 3 * slots.size()) Grow();
}

void OsmNodeIndex::Grow() {
  // A fresh table of free slots is swapped in, and the held slots are re-probed into it.
  std::vector<Slot> old(slots.empty() ? 1024 : 2 * slots.size(), Slot{0, nullptr});
  old.swap(slots);
  for (const Slot& slot : old) {
    if (slot.node != nullptr) *FindSlot(slot.id) = slot;
  }
}

TOsmNode* OsmNodeIndex::Find(const std::string& id) const {
  std::uint64_t number = 0;
  if (NumberOf(id, number)) return slots.empty() ? nullptr : FindSlot(number)->node;
  if (texts.empty()) return nullptr;
  auto found = texts.find(Folded(id));
  return found != texts.end() ? found->second : nullptr;
}

std::vector<std::pair<std::string, TOsmNode*>> OsmNodeIndex::SortForTaking() {
  // remove_if moves the held slots to the front in their order; the slots past kept are not read,
  // because TakeInKeyOrder uses only the first numbered slots and then clears.
  auto kept = std::remove_if(slots.begin(), slots.end(),
                             [](const Slot& slot) { return slot.node == nullptr; });
  std::sort(slots.begin(), kept, [](const Slot& a, const Slot& b) { return a.id < b.id; });
  std::vector<std::pair<std::string, TOsmNode*>> named(texts.begin(), texts.end());
  texts.clear();
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    // A result of 1 is taken as "a comes before b".
    return alphanumcomp_nocase(a.first.c_str(), b.first.c_str()) == 1;
  });
  return named;
}

bool OsmNodeIndex::NumberBefore(std::uint64_t number, const std::string& text) {
  return alphanumcomp_nocase(std::to_string(number).c_str(), text.c_str()) == 1;
}

void OsmNodeIndex::Clear() {
  slots.clear();
  slots.shrink_to_fit();
  texts.clear();
  numbered = count = 0;
}

void OsmNodeIndex::DeleteAll() {
  // Free slots hold null, and deleting null does nothing.
  for (const Slot& slot : slots) delete slot.node;
  for (auto& entry : texts) delete entry.second;
  Clear();
}
