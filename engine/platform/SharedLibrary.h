#pragma once
// A shared library opened while the program runs, for the parts a run may
// never need (a library linked at start would cost every start its dynamic
// linking). An opened library stays loaded until Close (its owner going
// does not close it: code of it may still be running from a static's
// destructor at exit).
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
  // Closes the library (the dynamic loader unmaps it, and the libraries it
  // alone pulled in, unless one is marked to stay); nothing of it may be
  // called afterwards. Nothing happens when it is not open.
  void Close();
  const std::string& Name() const { return name_; }
  // The address of `symbol`, or null (with the reason in `error`) when the
  // library is not open or does not define it.
  void* Symbol(const char* symbol, std::string& error) const;

 private:
  void* handle_ = nullptr;
  std::string name_;
};

}  // namespace engine
