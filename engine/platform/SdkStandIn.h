#pragma once
// The desktop stand-in for the publisher SDK. The game's bridge calls it by
// method name with its arguments as texts, the way the phone bridge calls the
// SDK's static methods; the stand-in answers login with the JSON text the
// game's callback expects, on a later frame, as a message to the receiver's
// method on a root scene object (the text travels as a std::string in the
// message's std::any).
//
//   "init"       (debug, merchant id, app id, server id, app key, server name)
//   "login"      ()  -> answer by the configured SdkAnswer
//   "createRole" (role name, role id)
//   "notifyZone" (server id, server name, role id, role name)
//   "showToast"  (text) -> logged
//
// Login answers ("callbackType" 1003):
//   Success  {"accessKey":"desktop-access-key-<n>","callbackType":1003,"result":10010}
//   Failure  {"callbackType":1003,"errormsg":"...","result":300}
//   Retry    {"callbackType":1003,"result":500}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SdkAnswer { Success, Failure, Retry };

struct SdkCall {
  std::string method;
  std::vector<std::string> args;
};

class SdkStandIn {
 public:
  static constexpr int kLoginCallback = 1003;
  static constexpr int kLoginSucceeded = 10010;
  static constexpr int kLoginFailed = 300;
  static constexpr int kLoginAgain = 500;
  // Environment variable that picks the answers: "success", "failure" or "retry".
  static constexpr const char* kAnswerVariable = "AVG_SDK_ANSWER";

  static SdkStandIn& Instance();

  SdkAnswer Answer() const { return answer_; }
  void SetAnswer(SdkAnswer answer) { answer_ = answer; }
  static std::optional<SdkAnswer> ParseAnswer(std::string_view text);
  static std::string_view AnswerName(SdkAnswer answer);

  // Answers go to `method` of the root object named `objectName`.
  void SetReceiver(std::string_view objectName, std::string_view method);
  const std::string& ReceiverObject() const { return receiverObject_; }
  const std::string& ReceiverMethod() const { return receiverMethod_; }

  // One bridge call. False (logged) for an unknown method or a wrong number
  // of arguments; such a call does nothing.
  bool Call(std::string_view method, const std::vector<std::string>& args = {});

  // The calls made so far, oldest first (the last kMaxCalls are kept).
  static constexpr std::size_t kMaxCalls = 256;
  const std::vector<SdkCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  bool Initialised() const { return initialised_; }

  // The login answer text for `answer` (the n-th login's access key).
  static std::string LoginAnswerText(SdkAnswer answer, int loginNumber);

  // Back to the start state: answers from the environment (else Success), no
  // receiver, no calls recorded. The stand-in belongs to the run: each
  // runtime's end resets it (registered in SdkStandIn.cpp), so answers set
  // for one run and its logins are not the next run's.
  void Reset();

 private:
  SdkStandIn() { Reset(); }
  void Deliver(std::string json) const;

  SdkAnswer answer_ = SdkAnswer::Success;
  std::string receiverObject_, receiverMethod_;
  std::vector<SdkCall> calls_;
  bool initialised_ = false;
  int logins_ = 0;
};

}  // namespace engine
