#pragma once
// A setting table that can read its files again.
namespace avg::AppSettings {

class IReloadableSettings {
 public:
  virtual ~IReloadableSettings() = default;
  virtual void ReloadAll() = 0;
  virtual int Count() const = 0;
};

}  // namespace avg::AppSettings
