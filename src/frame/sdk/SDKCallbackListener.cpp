/*
 * Makes itself the receiver of the SDK's answers and turns login answers into calls on the
 * SDKManager. Awake sets up the route; from then on an answer arrives as JSON text at Z3DCallback,
 * which filters by callback type and reads the result. LoginCallback then maps the result to
 * success, retry, error or no action.
 */
#include "src/frame/sdk/SDKCallbackListener.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/platform/Json.h"
#include "engine/platform/SdkStandIn.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/frame/sdk/SDKManager.h"

namespace avg {
namespace {

constexpr std::string_view kCallbackMethod = "Z3DCallback";

// An integer field written as a number or as a numeric text; none otherwise.
std::optional<int> ReadInt(const engine::Json& json, const char* key) {
  // 1003, 1003.0 and "1003" all read as 1003, while 1003.5, true and null give none.
  auto it = json.find(key);
  if (it == json.end()) return std::nullopt;
  if (it->is_number_integer()) {
    // Large values must be read unsigned first: 18446744073709551615 taken as a signed 64-bit
    // number would be -1 and pass the range check further down.
    if (it->is_number_unsigned()) {
      auto v = it->get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(v);
    }
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (it->is_number_float()) {
    double d = it->get<double>();
    // The range is tested on the double itself, because casting a double that does not fit into an
    // int is undefined behaviour.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  if (it->is_string()) {
    return ParseNumber<int>(it->get_ref<const std::string&>(),
                            {.blanks = NumberSyntax::Blanks::SpacesAndTabs, .plus = NumberSyntax::Plus::Skipped});
  }
  return std::nullopt;
}

// A field as text: a text as it is, another value as JSON, absent as "".
std::string ReadText(const engine::Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  return engine::JsonText(*it);
}

// Valid JSON of another kind, such as an array or a bare number, is logged and gives none, so
// callers can look up keys without checking the type first.
std::optional<engine::Json> ParseObject(const std::string& jsonstr) {
  auto json = engine::ParseJson(jsonstr, "SDK answer");
  if (json && !json->is_object()) {
    Log::Plain::Warning("SDK answer is not a JSON object: " + jsonstr);
    return std::nullopt;
  }
  return json;
}

SDKManager* Manager() { return GameFrameEntry::GetModule<SDKManager>(); }

}  // namespace

void SDKCallbackListener::Awake() {
  // The static initialiser runs once in the program, so the method is registered a single time
  // however many listeners awake. The comma expression only supplies a value to store.
  static const bool registered =
      (engine::Messages::Register<SDKCallbackListener, const std::string&>(kCallbackMethod,
                                                                           &SDKCallbackListener::Z3DCallback),
       true);
  (void)registered;
  engine::GameObject* root = Owner().Root();
  // The receiver is given by object name and method name, so the method name here has to be the
  // one registered above. Without a root the object's own name is used.
  engine::SdkStandIn::Instance().SetReceiver(root ? root->Name() : Owner().Name(), kCallbackMethod);
}

void SDKCallbackListener::Z3DCallback(const std::string& jsonstr) {
  auto json = ParseObject(jsonstr);
  if (!json) return;
  std::optional<int> callbackType = ReadInt(*json, "callbackType");
  if (!callbackType) {
    Log::Plain::Warning("SDK answer without a callback type: " + jsonstr);
    return;
  }
  // Other callback types end here without a log line, unlike an answer whose type cannot be read.
  if (*callbackType != kLoginCallbackType) return;
  std::optional<int> result = ReadInt(*json, "result");
  if (!result) {
    // The game waits for this answer; one it cannot read is a failed login.
    Manager()->OnLoginError(ReadText(*json, "errormsg").empty() ? "the login answer carries no result"
                                                                : ReadText(*json, "errormsg"));
    return;
  }
  LoginCallback(*result, jsonstr);
}

void SDKCallbackListener::LoginCallback(int result, const std::string& jsonstr) {
  // Takes the raw text, not the parsed object, and so parses it again to get at the error message
  // and the access key.
  auto json = ParseObject(jsonstr);
  if (!json) return;
  SDKManager* manager = Manager();
  const std::string errormsg = ReadText(*json, "errormsg");
  switch (result) {
    case kLoginSucceeded: {
      auto key = json->find("accessKey");
      // A login is only as good as its access key.
      if (key == json->end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
        manager->OnLoginError(errormsg.empty() ? "the login answer carries no access key" : errormsg);
        return;
      }
      manager->OnLoginSucceeded(key->get<std::string>());
      return;
    }
    case kLoginAgain:
      manager->OnLoginRetry();
      return;
    case kLoginFailed:
      manager->OnLoginError(errormsg);
      return;
    case kLoginAcknowledged:
      return;
    default:
      // Unanswered, the game would wait in the login for good.
      manager->OnLoginError(errormsg.empty() ? engine::Format("unknown login result {0}", result) : errormsg);
      return;
  }
}

}  // namespace avg
