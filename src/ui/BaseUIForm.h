#pragma once
// Base of every form: a plain object owning one scene object instantiated
// from the form's template. The form state machine creates a form from its
// class, loads its picture bundles and template, instantiates and sizes the
// template, calls Init once and then drives the form through the virtual
// operations below. Form classes show the page data they are handed and
// forward clicks to the system that owns them.
//
// A form is known everywhere by its key: its class name without namespace,
// in lower case ("UISetting" -> "uisetting").
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "src/ui/UIType.h"

namespace engine { class GameObject; }

namespace avg {

class AssetFileLoader;

class BaseUIForm {
 public:
  BaseUIForm() = default;
  virtual ~BaseUIForm() = default;
  BaseUIForm(const BaseUIForm&) = delete;
  BaseUIForm& operator=(const BaseUIForm&) = delete;

  // The key of a class: its name without namespace, lower case.
  static std::string KeyOf(const std::type_info& type);

  UIType& CurrentUIType() { return _CurrentUIType; }
  const UIType& CurrentUIType() const { return _CurrentUIType; }
  void SetCurrentUIType(const UIType& type) { _CurrentUIType = type; }
  bool isActive() const { return isactive; }
  std::string UIName() const { return KeyOf(typeid(*this)); }
  // The instance of the template, or null while there is none.
  engine::GameObject* transform() const { return gameObject.Get(); }

  // Runs Collect; the state machine calls it once, right after the template
  // has been instantiated and sized.
  void Init() { Collect(); }
  // Closes this form through the facade.
  void CloseUIForm();

  // ---- what the framework asks of a form
  virtual UIFormShowMode GetFormShowMode() const { return UIFormShowMode::Normal; }
  // Picture bundles (resource type image) loaded before the template and
  // released when the form is force-unloaded; none by default.
  virtual std::optional<std::vector<std::string>> GetPreLoadList() const { return std::nullopt; }
  // False: the form survives CloseAllUIForms and ForceUnloadAllUIForms.
  virtual bool isAutoClear() const { return true; }
  // True: the full-screen mask fades in before the form loads and goes after.
  virtual bool isOpenMask() const { return true; }
  // Once, after instantiation: find children, bind buttons, set the attributes.
  virtual void Collect() {}
  // First show of a form that was not shown. Whether it is visible follows
  // from the layer it is parented under, so the object is left alone.
  virtual void Display() { isactive = true; }
  virtual void Hiding() { isactive = false; }
  // Hides the object, for the older manager.
  virtual void TempHiding();
  // Shows a form that is already shown, or brings a hidden one back.
  virtual void Redisplay();
  // The form below a newly pushed ReverseChange form: it stays visible
  // behind it but no longer counts as shown.
  virtual void Freeze();

  // The page data last handed over; form classes read their own type out of it.
  std::any data;
  // The loader that delivered the template; released when force-unloaded.
  engine::Ref<AssetFileLoader> fileLoader;
  engine::Ref<engine::GameObject> gameObject;
  int id = -1;

 protected:
  UIType _CurrentUIType;
  bool isactive = false;
};

// A form class known at run time: its key and how to make one (callers that
// pick a form class by value, such as the loading screen chosen at random).
class FormClass {
 public:
  template <typename T>
  static FormClass Of() {
    return FormClass(BaseUIForm::KeyOf(typeid(T)), [] { return std::shared_ptr<BaseUIForm>(std::make_shared<T>()); });
  }
  const std::string& Key() const { return key_; }
  std::shared_ptr<BaseUIForm> Create() const { return create_(); }

 private:
  using Factory = std::shared_ptr<BaseUIForm> (*)();
  FormClass(std::string key, Factory create) : key_(std::move(key)), create_(create) {}
  std::string key_;
  Factory create_;
};

// A form that adds nothing to the base; nothing opens it.
class BG : public BaseUIForm {};

}  // namespace avg
