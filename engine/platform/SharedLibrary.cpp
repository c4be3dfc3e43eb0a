/*
 * Wraps the dynamic loader around one handle, where null means not open. Failures come back as
 * false or null with the reason as text, and moving hands the handle over so that two objects do
 * not hold it.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    handle_ = other.handle_;
    name_ = std::move(other.name_);
    other.handle_ = nullptr;
  }
  return *this;
}

bool SharedLibrary::Open(std::string_view name, std::string& error) {
  name_ = std::string(name);
  // Symbols bound on first call keep the open cheap; the library's own
  // dependencies stay local to it.
  handle_ = dlopen(name_.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error = why ? why : name_ + ": cannot be opened";
    return false;
  }
  return true;
}

void SharedLibrary::Close() {
  if (!handle_) return;
  dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::Symbol(const char* symbol, std::string& error) const {
  if (!handle_) {
    error = name_ + " is not open";
    return nullptr;
  }
  // Clears any message left by an earlier loader call, so the dlerror after a failed lookup speaks
  // of this symbol.
  dlerror();
  void* address = dlsym(handle_, symbol);
  if (!address) {
    const char* why = dlerror();
    error = why ? why : name_ + " has no " + symbol;
  }
  return address;
}

}  // namespace engine
