/*
 * Stands in for a phone SDK by checking calls, recording them and answering logins with a chosen
 * result. Call compares the name and argument count with a table; for a login it builds the JSON
 * answer and gives it to Deliver, which queues it for the receiver object on the next frame. The
 * answer, receiver, call record and login count live in one shared instance, which is reset when a
 * runtime ends.
 */
#include "engine/platform/SdkStandIn.h"

#include <any>
#include <cstdlib>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Json.h"

namespace engine {
namespace {

struct Method {
  std::string_view name;
  std::size_t argCount;
};
// Call accepts only these names with exactly these counts; its use of args[0] for showToast relies
// on the count of 1 here.
constexpr Method kMethods[] = {
    {"init", 6}, {"login", 0}, {"createRole", 2}, {"notifyZone", 4}, {"showToast", 1},
};

std::string Joined(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ", ";
    out += a;
  }
  return out;
}

}  // namespace

SdkStandIn& SdkStandIn::Instance() {
  static SdkStandIn instance;
  return instance;
}

namespace {
[[maybe_unused]] const bool kResetWithEachRun =
    Runtime::AtEndOfEveryRun([](Runtime&) { SdkStandIn::Instance().Reset(); });
}  // namespace

// The match is exact and case-sensitive, so "Success" gives nullopt.
std::optional<SdkAnswer> SdkStandIn::ParseAnswer(std::string_view text) {
  if (text == "success") return SdkAnswer::Success;
  if (text == "failure") return SdkAnswer::Failure;
  if (text == "retry") return SdkAnswer::Retry;
  return std::nullopt;
}

std::string_view SdkStandIn::AnswerName(SdkAnswer answer) {
  switch (answer) {
    case SdkAnswer::Success: return "success";
    case SdkAnswer::Failure: return "failure";
    case SdkAnswer::Retry: return "retry";
  }
  // Reached only by a value outside the enum.
  return "success";
}

void SdkStandIn::Reset() {
  // Set first, so that an unset, empty or unknown variable leaves success in place.
  answer_ = SdkAnswer::Success;
  if (const char* env = std::getenv(kAnswerVariable); env && *env) {
    if (auto a = ParseAnswer(env)) answer_ = *a;
    else Log::Warning(Format("{0}=\"{1}\" is not success, failure or retry; answering success", kAnswerVariable, env));
  }
  receiverObject_.clear();
  receiverMethod_.clear();
  calls_.clear();
  initialised_ = false;
  logins_ = 0;
}

// Affects only answers queued from now on; one already waiting keeps the receiver it was queued
// with.
void SdkStandIn::SetReceiver(std::string_view objectName, std::string_view method) {
  receiverObject_.assign(objectName);
  receiverMethod_.assign(method);
}

std::string SdkStandIn::LoginAnswerText(SdkAnswer answer, int loginNumber) {
  Json json{{"callbackType", kLoginCallback}};
  switch (answer) {
    case SdkAnswer::Success:
      json["result"] = kLoginSucceeded;
      // The number makes each login's key distinct: the second login gets desktop-access-key-2.
      json["accessKey"] = Format("desktop-access-key-{0}", loginNumber);
      break;
    case SdkAnswer::Failure:
      json["result"] = kLoginFailed;
      json["errormsg"] = "login refused by the desktop SDK stand-in";
      break;
    case SdkAnswer::Retry:
      json["result"] = kLoginAgain;
      break;
  }
  return JsonText(json);
}

bool SdkStandIn::Call(std::string_view method, const std::vector<std::string>& args) {
  const Method* known = nullptr;
  for (const Method& m : kMethods)
    if (m.name == method) known = &m;
  if (!known) {
    Log::Warning(Format("SDK stand-in: unknown method \"{0}\"", method));
    return false;
  }
  if (args.size() != known->argCount) {
    Log::Error(Format("SDK stand-in: \"{0}\" takes {1} arguments, got {2}", method, known->argCount, args.size()));
    return false;
  }
  // The oldest record makes room, so the list stays bounded in a long run. Calls refused above
  // leave no record.
  if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin());
  calls_.push_back({std::string(method), args});

  if (method == "showToast") {
    Log::Info("SDK toast: " + args[0]);
  } else if (method == "login") {
    // Counted before the answer is built, so the first login is number 1; refused and retried
    // logins count too.
    ++logins_;
    Log::Info(Format("SDK stand-in: login, answering {0}", AnswerName(answer_)));
    // This only queues the answer, so Call returns before the receiver hears anything.
    Deliver(LoginAnswerText(answer_, logins_));
  } else {
    if (method == "init") initialised_ = true;
    Log::Info(Format("SDK stand-in: {0}({1})", method, Joined(args)));
  }
  // True means that the call was accepted; it says nothing about the login's result or whether its
  // answer could be delivered.
  return true;
}

void SdkStandIn::Deliver(std::string json) const {
  // Without a runtime there is no next frame, so the answer is logged and dropped, not kept for a
  // later one.
  Runtime* rt = Runtime::Current();
  if (!rt) {
    Log::Error("SDK stand-in: no frame loop to deliver the answer on; dropped " + json);
    return;
  }
  // The receiver is looked up when the answer arrives, as the phone SDK would.
  rt->CallNextFrame([object = receiverObject_, method = receiverMethod_, json = std::move(json)] {
    // The names and the text were copied into the callback, so a Reset or a new receiver in
    // between does not alter them. An empty name, as after Reset, finds no target.
    GameObject* target = object.empty() ? nullptr : GameObject::FindRoot(object);
    if (!target) {
      Log::Warning(Format("SDK stand-in: no root object \"{0}\" for the answer {1}", object, json));
      return;
    }
    // The argument is a std::any holding a std::string, so the receiving method must take it out
    // as exactly that type.
    target->SendMessage(method, std::any(json));
  });
}

}  // namespace engine
