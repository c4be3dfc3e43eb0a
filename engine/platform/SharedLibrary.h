#pragma once
// A shared library opened while the program runs, for the parts a run may
// never need (a library linked at start would cost every start its dynamic
// linking). Opened libraries stay loaded until the process ends.
#include <string>
#include <string_view>

namespace engine {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  SharedLibrary(SharedLibrary&& other) noexcept : handle_(other.handle_), name_(std::move(other.name_)) {
    other.handle_ = nullptr;
  }
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;

  // Opens the library file `name` (a name such as "libz.so.1" is looked for
  // where the dynamic loader looks). False with the loader's reason in
  // `error` when it cannot be opened.
  bool Open(std::string_view name, std::string& error);
  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& Name() const { return name_; }
  // The address of `symbol`, or null (with the reason in `error`) when the
  // library is not open or does not define it.
  void* Symbol(const char* symbol, std::string& error) const;

 private:
  void* handle_ = nullptr;
  std::string name_;
};

}  // namespace engine
