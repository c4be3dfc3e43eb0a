#pragma once
// What a reader of tab-separated tables answers: cells by row and column,
// converted, and the table's size.
#include <cstdint>
#include <string>
#include <string_view>

namespace avg {

class IKTabReadble {
 public:
  virtual ~IKTabReadble() = default;
  virtual bool HasColumn(std::string_view columnName) const = 0;
  virtual int GetInteger(int row, std::string_view columnName) const = 0;
  virtual std::string GetString(int row, std::string_view columnName) const = 0;
  virtual std::string GetString(int row, int columnIndex) const = 0;
  virtual float GetFloat(int row, std::string_view columnName) const = 0;
  virtual bool GetBool(int row, std::string_view columnName) const = 0;
  virtual double GetDouble(int row, std::string_view columnName) const = 0;
  virtual std::uint32_t GetUInteger(int row, std::string_view columnName) const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetColumnCount() const = 0;
  virtual void Close() = 0;
};

}  // namespace avg
