#pragma once

#include <cstddef>
#include <cstdint>

#include "WuxCommonExport.h"

class TSharedPt;

// The abstract point every interface takes. It holds no data: a plain
// TPointXY is a value of two doubles, a TPointXY_share is counted so that
// several holders (vertices, lines, entities) can hold one point. Whoever
// holds a point in a slot releases it through TSharedPt::DeletePt, never with
// a plain delete. The reference operations are protected: only TSharedPt
// counts references.
class WUXCOMMON_API TPointXY0 {
  friend class TSharedPt;

 protected:
  virtual void Decr_refcount();
  virtual void Incr_refcount();
  virtual std::int16_t RefCount() const;
  virtual void set_ShareCode(std::uint32_t code);

 public:
  virtual ~TPointXY0();
  virtual void setX(double x) = 0;
  virtual void setY(double y) = 0;
  virtual double getX() const = 0;
  virtual double getY() const = 0;
  // setX then setY, both through the virtual operations.
  virtual void SetXY(double x, double y);
  virtual void CopyXY(const TPointXY0& other);
  // A null pointer copies nothing.
  virtual void CopyXY(const TPointXY0* other);
  virtual bool IsShareable() const;
  virtual bool IsShared() const;
  virtual bool okToDelete() const;
  virtual std::uint32_t ShareCode() const;

  // Copies the other point's coordinates through CopyXY.
  TPointXY0& operator=(const TPointXY0& other);

 protected:
  TPointXY0() = default;
  TPointXY0(const TPointXY0&) = default;
};

// The concrete point of two doubles, passed and returned by value. Its
// assignments go through CopyXY, so a subclass's SetXY or setX is used.
class WUXCOMMON_API TPointXY : public TPointXY0 {
  friend class TVertexReader;

 public:
  TPointXY();
  TPointXY(double x, double y);
  TPointXY(const TPointXY& other);
  TPointXY(const TPointXY0& other);
  // A null pointer gives (0,0).
  explicit TPointXY(const TPointXY0* other);
  ~TPointXY() override;

  // Points made with new come from a pool (see WuxBlockPool), so that the
  // points of a line lie close together; shared points have a pool of their
  // own.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  TPointXY& operator=(const TPointXY& other);
  TPointXY& operator=(const TPointXY0& other);

  void setX(double x) override;
  void setY(double y) override;
  double getX() const override;
  double getY() const override;
  // False only for the process-wide defaultPt.
  bool okToDelete() const override;

 protected:
  double x;
  double y;
};

// A point several holders share. It starts with one reference (its creator)
// and share code 0; TSharedPt adds and drops references and deletes it when
// the last holder lets go. Copying one copies its coordinates only: the copy
// is a new point with its own single reference.
class WUXCOMMON_API TPointXY_share : public TPointXY {
 public:
  // At the null point (0,0).
  TPointXY_share();
  TPointXY_share(const TPointXY_share& other);
  explicit TPointXY_share(const TPointXY0& other);
  ~TPointXY_share() override;

  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  TPointXY_share& operator=(const TPointXY_share& other);
  using TPointXY::operator=;

  std::int16_t RefCount() const override;
  bool IsShareable() const override;
  // True while more than one holder has it.
  bool IsShared() const override;
  std::uint32_t ShareCode() const override;

 protected:
  // Never goes below 0.
  void Decr_refcount() override;
  // Stops at the count's largest value and then stays there, so a point with
  // that many holders is never freed while one still holds it.
  void Incr_refcount() override;
  void set_ShareCode(std::uint32_t code) override;
  // True once no holder is left (and it is not defaultPt).
  bool okToDelete() const override;

 private:
  std::uint32_t shareCode = 0;
  std::uint16_t refCount = 1;
};

// The process-wide points, made on first use and never destroyed, so that
// holders released while the process ends still find them.
// (0,0); the one point TSharedPt::DeletePt never deletes.
WUXCOMMON_API TPointXY& defaultPt();
// (1e8, 1e8) and (-1e8, -1e8).
WUXCOMMON_API TPointXY& infinPt();
WUXCOMMON_API TPointXY& infinPt_neg();
