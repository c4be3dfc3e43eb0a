/*
 * Turns zip archives into bundles and their entries into assets on demand. Opening from bytes and
 * opening from a file both end in Adopt, which indexes the entries under lower-case names and puts
 * the bundle in the static list that owns it. Loads by name go through FindEntry to LoadEntry,
 * which runs the loader of the entry's kind and remembers the result; that loader may come back
 * into the same bundle through its resolver. The asynchronous forms queue the same synchronous
 * calls on AsyncWork. Unload takes the bundle off the list and deletes it, so a raw AssetBundle
 * pointer is good only until then.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/AsyncWork.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

struct BundleEntry {
  // Position in the archive's own entry list. It differs from the position in entries_ as soon as
  // a directory has been skipped.
  std::size_t archiveIndex = 0;
  std::string entryName;
  std::string assetName;
  const AssetKind* kind = nullptr;
  // Reads empty once the asset is destroyed, which makes the next LoadEntry load it afresh.
  Ref<Asset> loaded;
  // True only while this entry's loader runs; LoadEntry uses it to catch reference cycles.
  bool loading = false;
};

namespace {

// Owns every adopted bundle, in load order. A function-local static is built on first use, so it
// is ready whichever static initialiser or caller comes first.
std::vector<std::unique_ptr<AssetBundle>>& Loaded() {
  static std::vector<std::unique_ptr<AssetBundle>> bundles;
  return bundles;
}

std::string Label(std::string_view name) { return name.empty() ? std::string("(from memory)") : std::string(name); }

}  // namespace

// Empty input leaves bytes_ null, as it is for a bundle read from a file. The buffer is shared so
// that an asset can keep it alive after the bundle is gone.
AssetBundle::AssetBundle(std::vector<std::uint8_t> bytes, std::string name)
    : name_(std::move(name)),
      bytes_(bytes.empty() ? nullptr : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

// Defined here because the header only forward-declares ZipArchive and BundleEntry, and destroying
// the members needs the complete types.
AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::Open(std::vector<std::uint8_t> bytes, std::string name) {
  std::unique_ptr<AssetBundle> b(new AssetBundle(std::move(bytes), std::move(name)));
  std::string error;
  // The span must cover the bundle's own buffer: the parameter has been moved from by now, and the
  // shared buffer stays at one address for as long as the bundle holds it.
  b->archive_ = ZipArchive::Open(b->bytes_ ? std::span<const std::uint8_t>(*b->bytes_) : std::span<const std::uint8_t>(),
                                 &error);
  if (!b->archive_) {
    Log::Error(Format("Bundle \"{0}\" cannot be opened: {1}", Label(b->name_), error));
    return nullptr;
  }
  return Adopt(std::move(b));
}

AssetBundle* AssetBundle::OpenFile(const std::string& path, std::string name) {
  std::unique_ptr<AssetBundle> b(new AssetBundle({}, std::move(name)));
  std::string error;
  b->archive_ = ZipArchive::OpenFile(path, &error);
  if (!b->archive_) {
    // The path stands in for a missing name in this message only; name_ itself stays empty.
    Log::Error(Format("Bundle \"{0}\" cannot be opened: {1}", Label(b->name_.empty() ? path : b->name_), error));
    return nullptr;
  }
  return Adopt(std::move(b));
}

// Takes ownership: on failure the bundle dies with `b`, on success the list owns it and the caller
// gets a plain pointer.
AssetBundle* AssetBundle::Adopt(std::unique_ptr<AssetBundle> b) {
  if (!b->Index()) return nullptr;
  AssetBundle* raw = b.get();
  Loaded().push_back(std::move(b));
  return raw;
}

bool AssetBundle::Index() {
  const auto& list = archive_->Entries();
  // entries_ is filled here and not resized by the lookups and loads, so pointers and references
  // to its elements hold through nested loads.
  entries_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ZipArchive::Entry& z = list[i];
    if (z.directory || z.name.empty()) continue;
    BundleEntry e;
    e.archiveIndex = i;
    e.entryName = z.name;
    std::size_t suffix = 0;
    // The kind also decides how much of the name is suffix: "art/bg01.png" matches ".png", so
    // suffix is 4, base is "bg01.png" and the asset name is "bg01".
    e.kind = AssetKinds::Find(z.name, &suffix);
    std::size_t slash = z.name.rfind('/');
    std::string_view base = std::string_view(z.name).substr(slash == std::string::npos ? 0 : slash + 1);
    e.assetName = std::string(base.substr(0, base.size() - suffix));
    // A file name that is nothing but its suffix would leave an empty asset name, so it keeps the
    // whole file name.
    if (e.assetName.empty()) e.assetName = std::string(base);

    // The index this entry gets from the push_back below; nothing may be added to entries_ in
    // between.
    std::size_t index = entries_.size();
    auto add = [&](std::string_view key) {
      auto& v = lookup_[AssetLower(key)];
      // Keys of one entry can coincide: for "bg01.png" at the archive's root the asset name and
      // the entry name without suffix are both "bg01". The check keeps the index from being listed
      // twice.
      if (std::find(v.begin(), v.end(), index) == v.end()) v.push_back(index);
    };
    // "art/bg01.png" ends up under "bg01", "art/bg01.png", "art/bg01" and "bg01.png".
    add(e.assetName);
    add(z.name);
    add(std::string_view(z.name).substr(0, z.name.size() - suffix));
    add(base);
    entries_.push_back(std::move(e));
  }
  // all_of is true for an empty range, so the emptiness test keeps an empty bundle from counting
  // as a scene bundle.
  sceneBundle_ = !entries_.empty() && std::all_of(entries_.begin(), entries_.end(), [](const BundleEntry& e) {
    return e.kind->Provides(std::type_index(typeid(SceneAsset)));
  });
  return true;
}

AssetBundle* AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string_view name) {
  return Open(std::move(bytes), std::string(name));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes,
                                                                           std::string_view name, int priority) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->SetPriority(priority);
  // std::function needs a copyable callable: the bytes travel in a shared holder.
  auto held = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  AsyncWork::Queue(request, [request, held, n = std::string(name)]() mutable {
    AssetBundle* b = Open(std::move(*held), std::move(n));
    // The result is stored before Complete, so whoever reacts to the completion already finds the
    // bundle.
    request->bundle_.Reset(b);
    request->Complete(b != nullptr);
  });
  return request;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, std::string_view name) {
  return OpenFile(path, std::string(name));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path, std::string_view name,
                                                                         int priority) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->SetPriority(priority);
  AsyncWork::Queue(request, [request, path = std::move(path), n = std::string(name)]() mutable {
    AssetBundle* b = OpenFile(path, std::move(n));
    request->bundle_.Reset(b);
    request->Complete(b != nullptr);
  });
  return request;
}

std::vector<AssetBundle*> AssetBundle::AllLoaded() {
  std::vector<AssetBundle*> out;
  out.reserve(Loaded().size());
  for (auto& b : Loaded()) out.push_back(b.get());
  return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllLoadedObjects) {
  // Walks a copy of the list, because each Unload erases its bundle from the list itself.
  for (AssetBundle* b : AllLoaded()) b->Unload(unloadAllLoadedObjects);
}

namespace {
// The variable exists for its initialiser, which registers the unloading during static
// initialisation.
[[maybe_unused]] const bool kUnloadedWithEachRun =
    Runtime::AtEndOfEveryRun([](Runtime&) { AssetBundle::UnloadAllAssetBundles(true); });
}  // namespace

std::vector<std::string> AssetBundle::AllAssetNames() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.assetName);
  return out;
}

std::size_t AssetBundle::AssetCount() const { return entries_.size(); }

bool AssetBundle::Contains(std::string_view name) const { return FindEntry(name, nullptr) != nullptr; }

bool AssetBundle::Contains(std::string_view name, std::type_index type) const {
  return FindEntry(name, &type) != nullptr;
}

std::vector<std::string> AssetBundle::AllScenePaths() const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.kind->Provides(std::type_index(typeid(SceneAsset)))) out.push_back(e.assetName);
  return out;
}

// Index appends in archive order, so the first match is the earliest entry. If "hero.png" precedes
// "hero.mat.json", plain "hero" finds the picture, while asking for a Material skips on to the
// second.
const BundleEntry* AssetBundle::FindEntry(std::string_view name, const std::type_index* type) const {
  auto it = lookup_.find(AssetLower(name));
  if (it == lookup_.end()) return nullptr;
  for (std::size_t i : it->second)
    if (!type || entries_[i].kind->Provides(*type)) return &entries_[i];
  return nullptr;
}

Asset* AssetBundle::LoadEntry(const BundleEntry& constEntry) {
  // Recovers the mutable element from its position, so the argument must be an element of this
  // bundle's entries_, never a copy.
  BundleEntry& entry = entries_[static_cast<std::size_t>(&constEntry - entries_.data())];
  if (Asset* a = entry.loaded.Get()) return a;
  const std::string label = Label(name_);
  // Reached when a loader, through its resolver, asks for an entry whose load is still under way.
  // Refusing here ends the recursion; the inner request gets null.
  if (entry.loading) {
    Log::Error(Format("Bundle \"{0}\": asset \"{1}\" refers to itself", label, entry.assetName));
    return nullptr;
  }
  std::string error;
  if (!archive_->Check(entry.archiveIndex, &error)) {
    Log::Error(Format("Bundle \"{0}\": entry \"{1}\" is damaged: {2}", label, entry.entryName, error));
    return nullptr;
  }
  const std::uint64_t size = archive_->Entries()[entry.archiveIndex].size;
  // The reader refers to the local label, and the source keeps a reference to the local resolver,
  // so a loader may use its source only during the call.
  AssetSource::Reader reader = [this, &entry, &label](void* dst, std::uint64_t n) {
    std::string why;
    if (archive_->Read(entry.archiveIndex, dst, n, &why)) return true;
    Log::Error(Format("Bundle \"{0}\": entry \"{1}\" is damaged: {2}", label, entry.entryName, why));
    return false;
  };
  // Local lookups use LoadQuiet because a name missing from this bundle is no error yet: the
  // resolver can go on to other loaded bundles.
  AssetResolver resolver([this](std::string_view n, std::type_index t) { return LoadQuiet(n, t); }, this);
  AssetSource source(entry.assetName, entry.entryName, size, std::move(reader), resolver);
  source.SetSharer([this, &entry]() -> AssetSource::SharedBytes {
    ZipArchive::Shared shared = archive_->ShareStored(entry.archiveIndex);
    if (shared.bytes.empty()) return {};
    // Over bytes, the bundle's buffer is what keeps them.
    if (!shared.owner) shared.owner = bytes_;
    return {shared.bytes, std::move(shared.owner)};
  });
  AssetParts parts;
  bool loaded = false;
  // Set around the loader alone and cleared whether or not it succeeded, so a failed entry can be
  // tried again later.
  entry.loading = true;
  Guarded("asset loader", [&] { loaded = entry.kind->load && entry.kind->load(source, parts); });
  entry.loading = false;
  // A loader that reports success but adds no part counts as failed too.
  if (!loaded || parts.Empty()) {
    Log::Error(Format("Bundle \"{0}\": {1} \"{2}\" failed to load", label, entry.kind->name, entry.assetName));
    return nullptr;
  }
  Asset* a = Asset::Store(std::make_unique<Asset>(entry.assetName, entry.entryName, entry.kind->name, std::move(parts)),
                          this);
  entry.loaded.Reset(a);
  return a;
}

Asset* AssetBundle::LoadAsset(std::string_view name) {
  const BundleEntry* e = FindEntry(name, nullptr);
  if (!e) {
    Log::Error(Format("Bundle \"{0}\" has no asset \"{1}\"", Label(name_), name));
    return nullptr;
  }
  return LoadEntry(*e);
}

Asset* AssetBundle::LoadAsset(std::string_view name, std::type_index type) {
  const BundleEntry* e = FindEntry(name, &type);
  if (!e) {
    // The second lookup, without the type, only picks the message: wrong type or no such name.
    Log::Error(Format(FindEntry(name, nullptr) ? "Bundle \"{0}\": asset \"{1}\" is not of the type asked"
                                               : "Bundle \"{0}\" has no asset \"{1}\"",
                      Label(name_), name));
    return nullptr;
  }
  return LoadEntry(*e);
}

Asset* AssetBundle::LoadQuiet(std::string_view name, std::type_index type) {
  const BundleEntry* e = FindEntry(name, &type);
  return e ? LoadEntry(*e) : nullptr;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(std::string_view name, int priority) {
  auto request = std::make_shared<AssetLoadRequest>();
  request->SetPriority(priority);
  // The bundle may be unloaded before this runs, so it is held by Ref and checked. The name and
  // label are copied, since neither the caller's view nor the bundle's own name need still exist.
  AsyncWork::Queue(request, [request, self = Ref<AssetBundle>(this), n = std::string(name), label = Label(name_)] {
    AssetBundle* b = self.Get();
    if (!b) {
      Log::Error(Format("Bundle \"{0}\" was unloaded before \"{1}\" could load", label, n));
      request->Complete(false);
      return;
    }
    Asset* a = b->LoadAsset(n);
    request->asset_.Reset(a);
    request->Complete(a != nullptr);
  });
  return request;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(std::string_view name, std::type_index type,
                                                              int priority) {
  auto request = std::make_shared<AssetLoadRequest>();
  request->SetPriority(priority);
  AsyncWork::Queue(request,
                   [request, type, self = Ref<AssetBundle>(this), n = std::string(name), label = Label(name_)] {
                     AssetBundle* b = self.Get();
                     if (!b) {
                       Log::Error(Format("Bundle \"{0}\" was unloaded before \"{1}\" could load", label, n));
                       request->Complete(false);
                       return;
                     }
                     Asset* a = b->LoadAsset(n, type);
                     request->asset_.Reset(a);
                     request->Complete(a != nullptr);
                   });
  return request;
}

Asset* AssetBundle::MainAsset() { return entries_.empty() ? nullptr : LoadEntry(entries_.front()); }

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // Has to come before the bundle is deleted, because entries_ holds the references to the loaded
  // assets.
  if (unloadAllLoadedObjects)
    for (auto& e : entries_) Asset::Destroy(e.loaded.Get());
  // Assets left alive see their bundle as gone: their Ref to it reads empty.
  auto& bundles = Loaded();
  auto it = std::find_if(bundles.begin(), bundles.end(), [this](const auto& b) { return b.get() == this; });
  if (it == bundles.end()) return;
  // Ownership moves to a local first, so the list is already consistent, without this bundle, when
  // the destructor runs.
  std::unique_ptr<AssetBundle> self = std::move(*it);
  bundles.erase(it);
  self.reset();  // deletes this: nothing may touch members afterwards
}

}  // namespace engine
