#pragma once

namespace avg {

// An empty base for page data; page data may be any value.
class BaseDataModel {
 public:
  virtual ~BaseDataModel() = default;
};

}  // namespace avg
