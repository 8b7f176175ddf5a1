#pragma once

#include <cstdint>
#include <string>

#include "TwuxKeys.h"
#include "TwuxList.h"
#include "WuxDrawComposite.h"

class WuxLayer;

// The key of a layer in its drawing's layer list: the name, compared
// case-insensitively in natural order, with a link to the layer. The list
// owns the name once the layer is named, and deleting the name deletes the
// layer with it.
class WUXCAIRO_API WuxLayer_name : public TwuxStdStrKey_nocase {
 public:
  explicit WuxLayer_name(WuxLayer* layer);
  WuxLayer_name(const WuxLayer_name&) = delete;
  WuxLayer_name& operator=(const WuxLayer_name&) = delete;
  // Deletes the layer it still points to.
  ~WuxLayer_name() override;

  virtual std::string LayerID();
  // Refused while the name is in a list.
  virtual bool setID(std::string name);
  virtual WuxLayer* Layer();
  virtual void set_Layer(WuxLayer* layer);
  // The next name of the list; null at the end or outside a list.
  virtual WuxLayer_name* NextLayer();

 private:
  WuxLayer* layer;
};

// The names of a drawing's layers in ascending order, each owning its layer.
// A protected (noDelete) layer is not deleted by name.
class WUXCAIRO_API TLayerList : public TwuxListS<WuxLayer_name, std::string> {
 public:
  TLayerList();
  TLayerList(const TLayerList&) = delete;
  TLayerList& operator=(const TLayerList&) = delete;

  // False for an unknown name or a protected layer.
  bool DeleteOne(std::string name, bool keep) override;
  // Every layer that is not protected.
  bool DeleteAll() override;
  // Keys the layer's name object with name and puts it in the list; with
  // replace a layer of the same name is deleted first, without it the name
  // must be free.
  virtual bool KeyIntoList_layer(WuxLayer* layer, std::string name, bool replace);
  // The layer of that name in any letter case; null.
  WuxLayer* FindLayer(const std::string& name);
  // Every layer, protected ones too: the drawing's end.
  void DeleteEveryLayer();
};

// A named layer of a drawing: a composite of entities drawn in one of three
// passes (ztype 0, 1, 2). Layers are not children of the drawing: they live
// in its layer list, and a layer's next entity is the layer of the next name,
// so every walk over a drawing's children visits its layers in list order.
class WUXCAIRO_API WuxLayer : public WuxDrawComposite {
 public:
  enum ztypes : std::int32_t { zBelow = 0, zNormal = 1, zAbove = 2 };

  // Opaque black with colour flag 1, ztype 1, not yet named.
  WuxLayer();
  WuxLayer(const WuxLayer&) = delete;
  WuxLayer& operator=(const WuxLayer&) = delete;
  // Leaves the layer list and the drawing's displayed chain; deletes the
  // entities.
  ~WuxLayer() override;

 protected:
  WuxDrawEnt* CopyEnt() override;
  void OnNewEnt(WuxDrawEnt* e) override;

 public:
  WuxLayer* get_layer() override;
  bool GetExtents(TCadRect* r) override;
  TCadRect GetExtents2() override;
  void CopyOptions(WuxDrawEnt* target) override;
  unsigned int get_color() override;
  int PatternCode() override;
  bool IsLayer() override;
  void deleteEnts(bool reset) override;
  // The layer of the next name.
  WuxDrawEnt* NextEnt() override;

 protected:
  virtual TLayerList* LayerList();

 public:
  virtual void set_LayerName(WuxLayer_name* name);
  virtual WuxLayer_name* LayerName();
  virtual std::string get_LayerID();
  // False when the drawing has a temporary layer of that name, or no layer
  // list; otherwise the list's keyed insertion.
  virtual bool set_LayerID(std::string name, bool replace);
  virtual bool DrawLayer(TCadRect window);
  virtual WuxLayer* CopyLayer(WuxLayer* target, bool clear);
  virtual bool IsDisplayed();
  // Puts the layer in front of its drawing's displayed chain unless it is
  // there; false without a drawing.
  virtual bool SetDisplayed();
  virtual bool EntInRect(WuxDrawEnt* e, TCadRect window);
  virtual WuxLayer* NextLayer();
  virtual WuxLayer* next();
  // 2 also sets noExtents.
  virtual void set_ztype(ztypes z);
  virtual ztypes get_ztype();
  virtual void set_temp(bool on);
  virtual bool get_temp();
  virtual void set_noExtents(bool on);
  virtual bool get_noExtents();
  virtual void HideAllEnts();
  virtual void set_PatternCode(int code);

  const std::string& Description() const { return description; }
  void set_Description(std::string text) { description = std::move(text); }
  WuxDrawEnt* LastNewEnt() const { return lastNewEnt; }

 private:
  WuxLayer_name* layerName;
  ztypes ztype;
  bool temp;
  bool noExtents;
  int patternCode;
  std::string description;
  WuxDrawEnt* lastNewEnt;

  // e left the layer: it is no longer its last new entity.
  void ForgetEnt(WuxDrawEnt* e);

  friend class WuxLayer_name;
  friend class WuxDrawComposite;
};
