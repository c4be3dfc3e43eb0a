/*
 * Component that publishes itself through a static pointer from Awake until OnDestroy, so callers
 * must expect null outside that span.
 */
#pragma once
// Makes the calls into the publisher SDK's bridge, by method name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace avg {

class SDKCenter : public engine::Component {
 public:
  static SDKCenter* Instance() { return s_instance; }

  void Awake() override { s_instance = this; }
  void OnDestroy() override {
    // With two of them alive the later Awake holds the pointer, and destroying the earlier one
    // leaves it intact.
    if (s_instance == this) s_instance = nullptr;
  }

  void CallSdkApi(std::string_view apiName, const std::vector<std::string>& args);
  void Init(bool debug, const std::string& merchant_id, const std::string& app_id, const std::string& server_id,
            const std::string& app_key, const std::string& serverName);

 private:
  static inline SDKCenter* s_instance = nullptr;
};

}  // namespace avg
