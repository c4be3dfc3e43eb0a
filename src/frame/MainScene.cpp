/*
 * Prepares the runtime to build scenes from saved object trees. It first fills the component
 * registry with the classes a scene may name, then installs the scene library, and last leaves a
 * frame hook that waits for the main scene. On the first frame where that scene is active, the
 * hook asks the static accessors for the parts the start-up needs and fails the runtime with the
 * names of those it did not find. Nothing is loaded here, so the registration has to be done
 * before the first scene load.
 */
#include "src/frame/MainScene.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/SceneLibrary.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/movie/MoviePlayer.h"
#include "src/core/AppEngine.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/debug/MemoryProfilerTools.h"
#include "src/core/waits/CFiber_Demo.h"
#include "src/frame/GameEntry.h"
#include "src/frame/opening/BootScene.h"
#include "src/frame/Game.h"
#include "src/frame/GameFrame.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/sdk/SDKCallbackListener.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/screens/loading/uiloading.h"
#include "src/screens/menu/MenuButtonWidgets.h"
#include "src/screens/menu/MenuUIButtonAnim.h"
#include "src/sound/SoundManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/cutins/CutInDelAllTween.h"
#include "src/stage/effects/EffectComponent.h"
#include "src/stage/effects/EffectManager.h"
#include "src/extras/partner/ConfirmSelectPlayerAnim.h"
#include "src/extras/partner/SelectPlayerButtonUI.h"
#include "src/extras/partner/SelectPlayerMannager.h"
#include "src/extras/partner/SelectPlayerUIMannager.h"
#include "src/extras/partner/ShowSelectPartnerUI.h"
#include "src/stage/effects/RenderBlend.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/Role.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/masks/UIFadeMask.h"
#include "src/stage/masks/UISlideMask.h"
#include "src/stage/pictures/BGArguments.h"
#include "src/story/mask/UIButtonMask.h"
#include "src/story/movie/GameMovie.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/stage/objects/SceneManger.h"
#include "src/stage/objects/UVMove.h"
#include "src/story/mask/ClickMask.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/BackLogManager.h"
#include "src/story/older/Dialog.h"
#include "src/story/older/NameDialog.h"
#include "src/story/older/OlderMenu.h"
#include "src/story/older/SaveLoadUIManager.h"
#include "src/story/older/SelectButton.h"
#include "src/story/talk/UISpeedMode.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "src/ui/UIMaskEvent.h"
#include "src/ui/widgets/PointerWidgets.h"
#include "src/ui/widgets/TextLanguage.h"
#include "src/ui/windows/LuaBehaviour.h"
#include "src/ui/windows/LuaUIController.h"
#include "src/ui/windows/UILuaOutlet.h"
#include "src/ui/windows/UIWindowAsset.h"
#include "src/ui/TacvelsSupport.h"
#include "src/ui/anim/UIAnimRegistration.h"
#include "src/ui/deps/KAudioSourceDep.h"
#include "src/ui/deps/KImageDep.h"
#include "src/ui/deps/KMaterialDep.h"
#include "src/ui/deps/KParticleSystemDep.h"
#include "src/ui/deps/KSpriteRendererDep.h"
#include "src/screens/title/StartGame.h"
#include "src/assets/loaders/Loading.h"
#include "src/assets/loaders/SpriteAtlasHelper.h"

namespace avg {

namespace {

// The parts of the main scene the start-up road cannot run without; a scene
// whose entry for one of them is damaged would otherwise sit on a blank
// screen for good.
std::string MissingStartUpParts() {
  // Stays empty when nothing is missing, which the caller takes as the go-ahead.
  std::string missing;
  // Adds a name only for an absent part, with the comma put in front of the second and later ones.
  // With the UI and the process component both absent, the result is "UIComponent,
  // ProcessComponent". All the checks run even after one has failed, so a single message covers
  // the whole damage.
  auto need = [&missing](bool present, const char* name) {
    if (present) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  need(GameEntry::GEInstance() != nullptr, "GameEntry");
  need(GameEntry::UI() != nullptr, "UIComponent");
  need(GameEntry::Process() != nullptr, "ProcessComponent");
  // The pointer tested is AppEngine's, but the message says Game.
  need(AppEngine::EngineInstance() != nullptr, "Game (the engine)");
  return missing;
}

// Once, on the first frame that runs the main scene (its components are
// awake by then).
void CheckTheMainSceneOnItsFirstFrame(engine::Runtime& runtime) {
  // The hook has to know its own id to remove itself, and the id exists only once AddFrameHook has
  // returned. A plain int captured by value would stay 0 inside the lambda; the shared one is
  // filled in afterwards and outlives this function.
  auto id = std::make_shared<int>(0);
  *id = runtime.AddFrameHook(engine::FramePhase::BeforeUpdate, [&runtime, id] {
    // Another scene may be active for the first frames. The hook then stays in place and looks
    // again on the next frame.
    if (runtime.ActiveScene().Name() != kMainSceneName) return;
    // Removed ahead of the check, so the check runs once whatever it finds; a later return to the
    // main scene is not checked again.
    runtime.RemoveFrameHook(*id);
    std::string missing = MissingStartUpParts();
    if (!missing.empty())
      runtime.Fail(engine::Format("Cannot start: the main scene lacks {0} (a missing or damaged component entry)",
                                  missing));
  });
}

}  // namespace

// Meant to be called once for a runtime, before its first scene load: a second call would add
// another first-frame hook. The runtime is captured by reference in that hook, so it must be alive
// for as long as its hooks can run.
void RegisterGameScenes(engine::Runtime& runtime) {
  // The string is the name by which a saved object tree asks for the class. It must match the
  // scene data even if the C++ class is renamed, and a new scene component needs its own entry
  // before a scene can hold it.
  engine::ComponentRegistry::Register<Game>("Game");
  engine::ComponentRegistry::Register<GameEntry>("GameEntry");
  engine::ComponentRegistry::Register<GameFrame>("GameFrame");
  engine::ComponentRegistry::Register<GameMovie>("GameMovie");
  engine::ComponentRegistry::Register<AVGStage>("AVGStage");
  engine::ComponentRegistry::Register<ClickMask>("ClickMask");
  engine::ComponentRegistry::Register<SelectButton>("SelectButton");
  engine::ComponentRegistry::Register<SelectButtonFunction>("SelectButtonFunction");
  engine::ComponentRegistry::Register<SaveLoadUIManager>("SaveLoadUIManager");
  engine::ComponentRegistry::Register<SaveAndLoadDataUI>("SaveAndLoadDataUI");
  engine::ComponentRegistry::Register<BackLogManager>("BackLogManager");
  engine::ComponentRegistry::Register<BackLogUI>("BackLogUI");
  engine::ComponentRegistry::Register<OlderMenu>("OlderMenu");
  engine::ComponentRegistry::Register<Dialog>("Dialog");
  engine::ComponentRegistry::Register<NameDialog>("NameDialog");
  engine::ComponentRegistry::Register<ObjectManager>("ObjectManager");
  // The key follows the class name's spelling, here and in the partner-selection entries below.
  // Changing the spelling on this side alone would part it from scene data that uses the old one.
  engine::ComponentRegistry::Register<SceneManger>("SceneManger");
  engine::ComponentRegistry::Register<SceneLayer>("SceneLayer");
  engine::ComponentRegistry::Register<UVMove>("UVMove");
  // The partner-selection scene.
  engine::ComponentRegistry::Register<ShowSelectPartnerUI>("ShowSelectPartnerUI");
  engine::ComponentRegistry::Register<SelectPlayerMannager>("SelectPlayerMannager");
  engine::ComponentRegistry::Register<SelectPlayerUIMannager>("SelectPlayerUIMannager");
  engine::ComponentRegistry::Register<SelectPlayerButtonUI>("SelectPlayerButtonUI");
  engine::ComponentRegistry::Register<ConfirmSelectPlayerAnim>("ConfirmSelectPlayerAnim");
  engine::ComponentRegistry::Register<AppEngine>("AppEngine");
  // Development aids: nothing in the game adds them; a scene may hold them.
  engine::ComponentRegistry::Register<ConsoleDebug>("ConsoleDebug");
  engine::ComponentRegistry::Register<MemoryProfilerTools>("MemoryProfilerTools");
  engine::ComponentRegistry::Register<DebugConsole>("DebugConsole");
  engine::ComponentRegistry::Register<CFiber_Demo>("CFiber_Demo");
  engine::ComponentRegistry::Register<SDKCenter>("SDKCenter");
  engine::ComponentRegistry::Register<SDKCallbackListener>("SDKCallbackListener");
  // UIComponent and ProcessComponent are among the parts the first-frame check asks for, so a
  // scene that fails to provide them stops with their names in the error instead of showing
  // nothing.
  engine::ComponentRegistry::Register<UIComponent>("UIComponent");
  engine::ComponentRegistry::Register<ProcessComponent>("ProcessComponent");
  engine::ComponentRegistry::Register<ObjectPoolComponent>("ObjectPoolComponent");
  engine::ComponentRegistry::Register<BackCanvasComponent>("BackCanvasComponent");
  engine::ComponentRegistry::Register<UIFadeMask>("UIFadeMask");
  engine::ComponentRegistry::Register<UISlideMask>("UISlideMask");
  engine::ComponentRegistry::Register<BGArguments>("BGArguments");
  engine::ComponentRegistry::Register<CutInDelAllTween>("CutInDelAllTween");
  engine::ComponentRegistry::Register<RawImageAnim>("RawImageAnim");
  engine::ComponentRegistry::Register<RoleAnim>("RoleAnim");
  engine::ComponentRegistry::Register<Role>("Role");
  engine::ComponentRegistry::Register<SoundManager>("SoundManager");
  engine::ComponentRegistry::Register<EffectComponent>("EffectComponent");
  engine::ComponentRegistry::Register<ParticleAutoDestruction>("ParticleAutoDestruction");
  engine::ComponentRegistry::Register<RenderBlend>("RenderBlend");
  engine::ComponentRegistry::Register<EffectManager>("EffectManager");
  // An engine class among the game's own; its key leaves out the namespace.
  engine::ComponentRegistry::Register<engine::MoviePlayer>("MoviePlayer");
  engine::ComponentRegistry::Register<ButtonSoundEffect>("ButtonSoundEffect");
  engine::ComponentRegistry::Register<UIButtonMask>("UIButtonMask");
  engine::ComponentRegistry::Register<LuaBehaviour>("LuaBehaviour");
  engine::ComponentRegistry::Register<LuaUIController>("LuaUIController");
  engine::ComponentRegistry::Register<UILuaOutlet>("UILuaOutlet");
  engine::ComponentRegistry::Register<UIWindowAsset>("UIWindowAsset");
  engine::ComponentRegistry::Register<SpriteChange>("SpriteChange");
  engine::ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
  engine::ComponentRegistry::Register<RepeatPressEventTrigger>("RepeatPressEventTrigger");
  engine::ComponentRegistry::Register<UIMaskEvent>("UIMaskEvent");
  engine::ComponentRegistry::Register<N9UIRotate>("N9UIRotate");
  engine::ComponentRegistry::Register<TextLanguage>("TextLanguage");
  engine::ComponentRegistry::Register<CxI18NHelper>("CxI18NHelper");
  engine::ComponentRegistry::Register<MovePressEventTrigger>("MovePressEventTrigger");
  engine::ComponentRegistry::Register<MenuUIButtonRotate>("MenuUIButtonRotate");
  engine::ComponentRegistry::Register<MenuUIButtonAnim>("MenuUIButtonAnim");
  // Not a component entry but a static call on the class, made while no scene can yet have been
  // loaded through the library installed below.
  MenuUIButtonRotate::RegisterMessages();
  // The loading indicator and the speed-mode badge come and go on their own.
  UIFSMManager::KeepOutOfOpenedNames(BaseUIForm::KeyOf(typeid(uiloading)));
  // The key is taken from the type, so it follows a renaming of the form, unlike the hand-written
  // component keys above.
  UIFSMManager::KeepOutOfOpenedNames(BaseUIForm::KeyOf(typeid(UISpeedMode)));
  // This helper and the next register the animation components of the engine and of the UI, so
  // look there for an animation class that has no entry in this list.
  engine::RegisterAnimComponents();
  RegisterUIAnimComponents();
  engine::ComponentRegistry::Register<TacvelsSupport>("TacvelsSupport");
  engine::ComponentRegistry::Register<StartGame>("StartGame");
  engine::ComponentRegistry::Register<SpriteAtlasHelper>("SpriteAtlasHelper");
  engine::ComponentRegistry::Register<Loading>("Loading");
  // The five Dep classes go through the engine's template registration and not through the plain
  // registry call used above. A new class of this family belongs in this group.
  engine::RegisterTemplateComponent<KImageDep>("KImageDep");
  engine::RegisterTemplateComponent<KSpriteRendererDep>("KSpriteRendererDep");
  engine::RegisterTemplateComponent<KParticleSystemDep>("KParticleSystemDep");
  engine::RegisterTemplateComponent<KAudioSourceDep>("KAudioSourceDep");
  engine::RegisterTemplateComponent<KMaterialDep>("KMaterialDep");
  // The boot scene keeps its own list of components; it too has to be complete before the library
  // is installed.
  RegisterBootSceneComponents();
  // Comes after the registrations so that the class names are known by the time a saved tree can
  // be read.
  engine::SceneLibrary::Install(runtime);
  // Only places the hook. A damaged main scene is therefore reported from a later frame, not from
  // this call.
  CheckTheMainSceneOnItsFirstFrame(runtime);
}

}  // namespace avg
