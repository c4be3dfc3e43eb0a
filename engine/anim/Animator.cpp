#include "engine/anim/Animator.h"

namespace engine {

void Animator::LoadFields(const TemplateFields&) {}
void Animator::SetController(std::shared_ptr<const AnimatorControllerData> controller) { controller_ = std::move(controller); }
void Animator::SetBool(std::string_view name, bool value) { params_[std::string(name)] = value ? 1.f : 0.f; }
bool Animator::GetBool(std::string_view name) const {
  auto it = params_.find(std::string(name));
  return it != params_.end() && it->second != 0;
}
void Animator::SetInteger(std::string_view name, int value) { params_[std::string(name)] = static_cast<float>(value); }
int Animator::GetInteger(std::string_view name) const {
  auto it = params_.find(std::string(name));
  return it != params_.end() ? static_cast<int>(it->second) : 0;
}
void Animator::SetFloat(std::string_view name, float value) { params_[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
  auto it = params_.find(std::string(name));
  return it != params_.end() ? it->second : 0.f;
}
void Animator::SetTrigger(std::string_view name) { params_[std::string(name)] = 1; }
void Animator::ResetTrigger(std::string_view name) { params_[std::string(name)] = 0; }
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return {}; }
void Animator::Play(std::string_view, float) {}
void Animator::Start() {}
void Animator::Update() {}

void RegisterAnimComponents() { ComponentRegistry::Register<Animator>("Animator"); }

}  // namespace engine
