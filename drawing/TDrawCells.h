#pragma once

#include <string>

#include "TCellData.h"
#include "WuxDrawGroup.h"

// The cell grid laid over a drawing: a group whose children are the grid
// lines and labels, rebuilt from the cell data whenever the parameters or
// the window change. The drawing keeps one and is its owner. Until the
// lines and labels are built it holds only its parameters: it draws nothing.
class WUXCAIRO_API TDrawCells : public WuxDrawGroup {
 public:
  // Opaque grey with alpha 150; the cell data with its defaults.
  TDrawCells();

 protected:
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;
  // False when hidden; otherwise the covered rectangle and whether it is
  // valid.
  bool GetExtents(TCadRect* r) override;
  bool get_ExtentsValid() override;
  bool okToUse() override;
  bool canFill() override;

 public:
  std::string typeString() override;
  // The children no longer match the parameters.
  virtual void reBuild();
  virtual TCellData* CellData();

  bool Built() const { return built; }

 private:
  TCellData cellData;
  bool built;
};
