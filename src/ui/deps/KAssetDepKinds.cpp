/*
 * Loads a sprite, an audio clip or a material by path and puts it on a component of the owner.
 * FindDependency picks that component, and DoProcess starts the load with a callback that later
 * takes it from DependencyComponent, sets the asset and reports through OnFinishLoadDependencies.
 * The callback reaches the dependency through a Ref and gives up when that is empty, since the
 * load may outlast it. A set IsDestroy skips the component but still reports. The particle kind
 * also hides its emitter until the load ends.
 */
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/core/GameObject.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"
#include "src/ui/deps/KAudioSourceDep.h"
#include "src/ui/deps/KImageDep.h"
#include "src/ui/deps/KParticleSystemDep.h"
#include "src/ui/deps/KSpriteRendererDep.h"

namespace avg {

namespace {

// A null asset becomes a null sprite, so after a failed load the callbacks set no sprite instead
// of keeping the old one.
std::shared_ptr<engine::Sprite> SpriteOf(engine::Asset* asset) { return asset ? asset->Get<engine::Sprite>() : nullptr; }

}  // namespace

engine::Component* KImageDep::FindDependency() const { return Owner().GetComponent<engine::Image>(); }

void KImageDep::DoProcess(const std::string& resourcePath) {
  engine::Ref<KImageDep> self(this);
  LoadAsset(resourcePath, true, [self](engine::Asset* asset) {
    KImageDep* dep = self.Get();
    if (!dep) return;
    if (!dep->IsDestroy) {
      auto* image = dynamic_cast<engine::Image*>(dep->DependencyComponent.Get());
      Debuger::Assert(image != nullptr, "KImageDep needs an image: " + dep->ResourcePath);
      image->SetSprite(SpriteOf(asset));
    }
    // Runs with IsDestroy set as well, so whoever waits for the finish still hears of it.
    dep->OnFinishLoadDependencies(dep->OwnerPtr());
  });
}

engine::Component* KSpriteRendererDep::FindDependency() const {
  return Owner().GetComponent<engine::SpriteRenderer>();
}

void KSpriteRendererDep::DoProcess(const std::string& resourcePath) {
  engine::Ref<KSpriteRendererDep> self(this);
  LoadAsset(resourcePath, true, [self](engine::Asset* asset) {
    KSpriteRendererDep* dep = self.Get();
    if (!dep) return;
    if (!dep->IsDestroy) {
      auto* renderer = dynamic_cast<engine::SpriteRenderer*>(dep->DependencyComponent.Get());
      Debuger::Assert(renderer != nullptr, "KSpriteRendererDep needs a sprite renderer: " + dep->ResourcePath);
      renderer->SetSprite(SpriteOf(asset));
    }
    dep->OnFinishLoadDependencies(dep->OwnerPtr());
  });
}

engine::Component* KAudioSourceDep::FindDependency() const { return Owner().GetComponent<engine::AudioSource>(); }

void KAudioSourceDep::DoProcess(const std::string& resourcePath) {
  engine::Ref<KAudioSourceDep> self(this);
  LoadAsset(resourcePath, false, [self](engine::Asset* asset) {
    KAudioSourceDep* dep = self.Get();
    if (!dep) return;
    if (!dep->IsDestroy) {
      auto* source = dynamic_cast<engine::AudioSource*>(dep->DependencyComponent.Get());
      Debuger::Assert(source != nullptr, "KAudioSourceDep needs an audio source: " + dep->ResourcePath);
      source->SetClip(asset ? asset->Get<engine::AudioClip>() : nullptr);
      // Leaves the source stopped with the new clip in place; starting it is left to other code.
      source->Stop();
    }
    dep->OnFinishLoadDependencies(dep->DependencyComponent.Get());
  });
}

engine::Component* KParticleSystemDep::FindDependency() const { return Owner().GetComponent<engine::ParticleSystem>(); }

void KParticleSystemDep::DoProcess(const std::string& resourcePath) {
  // Nothing shows until the material is there: no emitting, no drawing.
  if (auto* ps = dynamic_cast<engine::ParticleSystem*>(DependencyComponent.Get())) {
    ps->Stop();
    ps->SetRendererEnabled(false);
  }
  engine::Ref<KParticleSystemDep> self(this);
  LoadAsset(resourcePath, true, [self](engine::Asset* asset) {
    KParticleSystemDep* dep = self.Get();
    if (!dep) return;
    std::shared_ptr<engine::Material> material = asset ? asset->Get<engine::Material>() : nullptr;
    // Reports first and logs after; material_ and the emitter stay as they were.
    if (dep->IsDestroy) {
      dep->OnFinishLoadDependencies(material);
      Log::Plain::Error("[ProcessParticleSystem]Material loaded, but Destroyed Dep: " + dep->ResourcePath +
                        ", Material: " + (asset ? asset->Name() : std::string("null")));
      return;
    }
    // Kept before the report, so a finish callback can already read LoadedMaterial().
    dep->material_ = material;
    auto* ps = dynamic_cast<engine::ParticleSystem*>(dep->DependencyComponent.Get());
    if (ps) {
      ps->SetSharedMaterial(material);
      // Drawing comes back even for a null material; only a missing emitter skips this, and the
      // finish is still reported then.
      ps->SetRendererEnabled(true);
    }
    // A failed load is reported as an empty std::any instead of one that holds a null pointer.
    if (material) {
      dep->OnFinishLoadDependencies(material);
    } else {
      dep->OnFinishLoadDependencies(std::any{});
    }
    // Looked up again: a finish callback may have destroyed it.
    if (auto* after = dynamic_cast<engine::ParticleSystem*>(dep->DependencyComponent.Get())) after->Play();
  });
}

}  // namespace avg
