#include "OsmNodeIndex.h"

#include <algorithm>
#include <utility>

#include "AlphanumComp.h"
#include "TOsmRead.h"
#include "WuxAsciiCase.h"

namespace {

constexpr std::size_t kMaxDigits = 19;

std::uint64_t Spread(std::uint64_t id) {
  return id * 0x9E3779B97F4A7C15ull;
}

}  // namespace

bool OsmNodeIndex::WholeNumber(const char* text, std::size_t length, std::uint64_t& value) {
  if (length == 0 || length > kMaxDigits || (text[0] == '0' && length > 1)) return false;
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
    if (digit > 9) return false;
    number = number * 10 + digit;
  }
  value = number;
  return true;
}

std::string OsmNodeIndex::Folded(const std::string& key) {
  std::size_t start = key.find_first_not_of(' ');
  if (start == std::string::npos) start = key.size();
  std::size_t stop = key.find('\0', start);
  if (stop == std::string::npos) stop = key.size();
  std::string folded(key, start, stop - start);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

bool OsmNodeIndex::NumberOf(const std::string& id, std::uint64_t& value) {
  if (WholeNumber(id.data(), id.size(), value)) return true;
  if (id.empty() || (id[0] != ' ' && id.find('\0') == std::string::npos)) return false;
  const std::string folded = Folded(id);
  return WholeNumber(folded.data(), folded.size(), value);
}

OsmNodeIndex::~OsmNodeIndex() {
  DeleteAll();
}

OsmNodeIndex::Slot* OsmNodeIndex::FindSlot(std::uint64_t id) const {
  const std::size_t mask = slots.size() - 1;
  std::size_t at = static_cast<std::size_t>(Spread(id) >> 20) & mask;
  for (;;) {
    const Slot& slot = slots[at];
    if (slot.node == nullptr || slot.id == id) return const_cast<Slot*>(&slot);
    at = (at + 1) & mask;
  }
}

void OsmNodeIndex::Grow() {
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

void OsmNodeIndex::Add(const std::string& id, TOsmNode* node) {
  std::uint64_t number = 0;
  if (NumberOf(id, number)) {
    if (2 * (numbered + 1) > slots.size()) Grow();
    *FindSlot(number) = Slot{number, node};
    ++numbered;
  } else {
    texts.emplace(Folded(id), node);
  }
  ++count;
}

std::vector<TOsmNode*> OsmNodeIndex::TakeInKeyOrder() {
  std::vector<std::pair<std::uint64_t, TOsmNode*>> numbers;
  numbers.reserve(numbered);
  for (const Slot& slot : slots) {
    if (slot.node != nullptr) numbers.emplace_back(slot.id, slot.node);
  }
  slots.clear();
  slots.shrink_to_fit();
  std::sort(numbers.begin(), numbers.end());
  auto before = [](const std::string& a, const std::string& b) {
    return alphanumcomp_nocase(a.c_str(), b.c_str()) == 1;
  };
  std::vector<std::pair<std::string, TOsmNode*>> named(texts.begin(), texts.end());
  texts.clear();
  std::sort(named.begin(), named.end(),
            [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
  // Whole numbers sort by value in the key order; the two runs merge by it.
  std::vector<TOsmNode*> nodes;
  nodes.reserve(count);
  std::size_t n = 0;
  for (const auto& entry : named) {
    while (n < numbers.size() && before(std::to_string(numbers[n].first), entry.first)) {
      nodes.push_back(numbers[n++].second);
    }
    nodes.push_back(entry.second);
  }
  for (; n < numbers.size(); ++n) nodes.push_back(numbers[n].second);
  numbered = count = 0;
  return nodes;
}

void OsmNodeIndex::DeleteAll() {
  for (const Slot& slot : slots) delete slot.node;
  for (auto& entry : texts) delete entry.second;
  slots.clear();
  slots.shrink_to_fit();
  texts.clear();
  numbered = count = 0;
}
