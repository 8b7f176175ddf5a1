/*
 * Implements the point classes declared in TPointXY.h, along with their pools and the process-wide
 * points. TPointXY0 supplies the answers of an uncounted point: count 0, not shareable, always
 * deletable. TPointXY stores two doubles, and TPointXY_share adds a saturating 16-bit reference
 * count and a share code. TSharedPt drives the counting: it calls Decr_refcount, then okToDelete,
 * then delete. Every assignment runs through CopyXY, then SetXY, then the virtual setX and setY.
 */
#include "TPointXY.h"

#include <limits>

#include "WuxBlockPool.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"

namespace {

// Plain and shared points each have their own, so that neither takes the
// other's size.
WuxBlockPool& PointPool() {
  // The pool is built on first use and never destroyed, so points freed while statics are being
  // torn down still have a pool to return to.
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(TPointXY));
  return pool.get();
}

WuxBlockPool& SharedPointPool() {
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(TPointXY_share));
  return pool.get();
}

}  // namespace

// ---- TPointXY0 --------------------------------------------------------------

void TPointXY0::Decr_refcount() {}
void TPointXY0::Incr_refcount() {}
// With count 0 and a no-op Decr_refcount, a plain point in a slot is deleted on its first
// DeletePt, unless it is defaultPt.
std::int16_t TPointXY0::RefCount() const {
  return 0;
}
void TPointXY0::set_ShareCode(std::uint32_t) {}
TPointXY0::~TPointXY0() = default;

void TPointXY0::SetXY(double newX, double newY) {
  setX(newX);
  setY(newY);
}

void TPointXY0::CopyXY(const TPointXY0& other) {
  SetXY(other.getX(), other.getY());
}

void TPointXY0::CopyXY(const TPointXY0* other) {
  if (other != nullptr) CopyXY(*other);
}

bool TPointXY0::IsShareable() const {
  return false;
}
bool TPointXY0::IsShared() const {
  return false;
}
bool TPointXY0::okToDelete() const {
  return true;
}
std::uint32_t TPointXY0::ShareCode() const {
  return 0;
}

// Assignment copies only the coordinates, through the target's own setters; the reference count
// and share code of a shared target stay unchanged.
TPointXY0& TPointXY0::operator=(const TPointXY0& other) {
  CopyXY(&other);
  return *this;
}

// ---- TPointXY ---------------------------------------------------------------

TPointXY::TPointXY() : x(0.0), y(0.0) {}
TPointXY::TPointXY(double x0, double y0) : x(x0), y(y0) {}
TPointXY::TPointXY(const TPointXY& other) : TPointXY0(), x(other.getX()), y(other.getY()) {}
TPointXY::TPointXY(const TPointXY0& other) : x(other.getX()), y(other.getY()) {}
// A null pointer gives (0,0).
TPointXY::TPointXY(const TPointXY0* other)
    : x(other != nullptr ? other->getX() : 0.0), y(other != nullptr ? other->getY() : 0.0) {}
TPointXY::~TPointXY() = default;

void* TPointXY::operator new(std::size_t size) {
  return PointPool().Allocate(size);
}

void TPointXY::operator delete(void* p, std::size_t size) noexcept {
  PointPool().Free(p, size);
}

TPointXY& TPointXY::operator=(const TPointXY& other) {
  CopyXY(&other);
  return *this;
}

TPointXY& TPointXY::operator=(const TPointXY0& other) {
  CopyXY(&other);
  return *this;
}

void TPointXY::setX(double newX) {
  x = newX;
}
void TPointXY::setY(double newY) {
  y = newY;
}
double TPointXY::getX() const {
  return x;
}
double TPointXY::getY() const {
  return y;
}
bool TPointXY::okToDelete() const {
  // A slot holding defaultPt can be released through DeletePt without freeing the process-wide
  // point.
  return this != &defaultPt();
}

// ---- TPointXY_share ---------------------------------------------------------

TPointXY_share::TPointXY_share() : TPointXY(0.0, 0.0) {}

void* TPointXY_share::operator new(std::size_t size) {
  return SharedPointPool().Allocate(size);
}

void TPointXY_share::operator delete(void* p, std::size_t size) noexcept {
  SharedPointPool().Free(p, size);
}
TPointXY_share::TPointXY_share(const TPointXY_share& other) : TPointXY(other) {}
TPointXY_share::TPointXY_share(const TPointXY0& other) : TPointXY(other) {}
TPointXY_share::~TPointXY_share() = default;

TPointXY_share& TPointXY_share::operator=(const TPointXY_share& other) {
  CopyXY(&other);
  return *this;
}

std::int16_t TPointXY_share::RefCount() const {
  return static_cast<std::int16_t>(refCount);
}
bool TPointXY_share::IsShareable() const {
  return true;
}
bool TPointXY_share::IsShared() const {
  // A new shared point starts at 1; one AssignPt into a second slot raises it to 2, and from then
  // on it reports shared.
  return refCount > 1;
}
std::uint32_t TPointXY_share::ShareCode() const {
  return shareCode;
}

void TPointXY_share::Decr_refcount() {
  // Once the count reaches 65535 it stays there, so such a point is never freed.
  if (refCount != 0 && refCount != std::numeric_limits<std::uint16_t>::max()) --refCount;
}

void TPointXY_share::Incr_refcount() {
  if (refCount != std::numeric_limits<std::uint16_t>::max()) ++refCount;
}

void TPointXY_share::set_ShareCode(std::uint32_t code) {
  shareCode = code;
}

bool TPointXY_share::okToDelete() const {
  // The creator's single release takes the count from 1 to 0, which allows deletion.
  return refCount == 0 && this != &defaultPt();
}

// ---- Process-wide points ----------------------------------------------------

TPointXY& defaultPt() {
  static WuxNeverDestroyed<TPointXY> point(0.0, 0.0);
  return point.get();
}

TPointXY& infinPt() {
  static WuxNeverDestroyed<TPointXY> point(wux::kInfinity, wux::kInfinity);
  return point.get();
}

TPointXY& infinPt_neg() {
  static WuxNeverDestroyed<TPointXY> point(-wux::kInfinity, -wux::kInfinity);
  return point.get();
}
