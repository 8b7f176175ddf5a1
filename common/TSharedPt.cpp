#include "TSharedPt.h"

#include <iterator>
#include <map>
#include <unordered_map>
#include <utility>

#include "WuxNeverDestroyed.h"

namespace {

// The share-code list kept sparsely, so that a corrupt code read from a file
// cannot make it allocate billions of empty entries.
struct ShareRegistry {
  // Entry number (code) -> point; missing numbers are the empty entries.
  std::map<std::size_t, TPointXY0*> entries;
  std::size_t length = 0;
  std::uint32_t count = 0;
  // Every listed point, marked when it was made by getFromShareList and its
  // creation reference is still unclaimed.
  std::unordered_map<TPointXY0*, bool> listed;

  // A null point leaves an empty entry.
  void Append(TPointXY0* pt) {
    ++length;
    if (pt == nullptr) return;
    entries[length] = pt;
    listed.emplace(pt, false);
  }

  // Forgets a point that is being deleted, leaving its entries empty.
  void Forget(TPointXY0* pt) {
    if (listed.erase(pt) == 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
      it = it->second == pt ? entries.erase(it) : std::next(it);
    }
  }

  // True, once, when pt still carries the creation reference that the
  // registry made it with: the caller takes that reference over.
  bool ClaimCreationReference(TPointXY0* pt) {
    const auto it = listed.find(pt);
    if (it == listed.end() || !it->second) return false;
    it->second = false;
    return true;
  }
};

ShareRegistry& Registry() {
  static WuxNeverDestroyed<ShareRegistry> registry;
  return registry.get();
}

}  // namespace

TPointXY0* TSharedPt::CreatePt(bool shared) {
  if (shared) return new TPointXY_share();
  return new TPointXY();
}

void TSharedPt::DeletePt(TPointXY0** slot) {
  if (slot == nullptr || *slot == nullptr) return;
  TPointXY0* pt = *slot;
  *slot = nullptr;
  pt->Decr_refcount();
  if (!pt->okToDelete()) return;
  Registry().Forget(pt);
  delete pt;
}

void TSharedPt::IncrRefCount(TPointXY0* pt) {
  if (pt == nullptr || Registry().ClaimCreationReference(pt)) return;
  pt->Incr_refcount();
}

void TSharedPt::AssignPt(TPointXY0** from, TPointXY0** to) {
  if (from == nullptr || to == nullptr || *from == nullptr || *from == *to) return;
  if (!(*from)->IsShareable()) {
    TPointXY0* shared = CreatePt(true);
    shared->CopyXY(*from);
    DeletePt(from);
    *from = shared;
  }
  DeletePt(to);
  *to = *from;
  IncrRefCount(*to);
}

void TSharedPt::UnShare(TPointXY0** slot) {
  if (slot == nullptr || *slot == nullptr || !(*slot)->IsShareable()) return;
  TPointXY0* plain = CreatePt(false);
  plain->CopyXY(*slot);
  DeletePt(slot);
  *slot = plain;
}

std::uint32_t TSharedPt::getShareCode(TPointXY0* pt, bool number) {
  if (pt == nullptr || !pt->IsShared()) return 0;
  if (pt->ShareCode() != 0) return pt->ShareCode();
  ShareRegistry& registry = Registry();
  registry.Append(pt);
  ++registry.count;
  pt->set_ShareCode(registry.count);
  return number ? registry.count : 0;
}

TPointXY0* TSharedPt::getFromShareList(std::uint32_t code, const TPointXY0& pt) {
  if (code == 0) return nullptr;
  ShareRegistry& registry = Registry();
  if (registry.length < code) registry.length = code;
  const auto found = registry.entries.find(code);
  if (found != registry.entries.end()) return found->second;
  TPointXY0* shared = CreatePt(true);
  shared->CopyXY(pt);
  registry.entries[code] = shared;
  registry.listed[shared] = true;
  return shared;
}

void TSharedPt::PushSharedList(TPointXY0* pt) {
  Registry().Append(pt);
}

void TSharedPt::ClearShareCodes() {
  ShareRegistry& registry = Registry();
  const auto entries = std::move(registry.entries);
  const auto listed = std::move(registry.listed);
  registry.entries.clear();
  registry.listed.clear();
  registry.length = 0;
  registry.count = 0;
  for (const auto& entry : entries) entry.second->set_ShareCode(0);
  for (const auto& [point, awaitsHolder] : listed) {
    if (!awaitsHolder) continue;
    TPointXY0* unclaimed = point;
    DeletePt(&unclaimed);
  }
}

std::size_t TSharedPt::sharedPtListSize() {
  return Registry().length;
}

TPointXY0* TSharedPt::sharedPtListAt(std::size_t i) {
  const ShareRegistry& registry = Registry();
  const auto found = registry.entries.find(i + 1);
  return found == registry.entries.end() ? nullptr : found->second;
}

std::uint32_t TSharedPt::shareCount() {
  return Registry().count;
}

TPointXY& TSharedPt::defaultPoint() {
  static WuxNeverDestroyed<TPointXY> point(0.0, 0.0);
  return point.get();
}
