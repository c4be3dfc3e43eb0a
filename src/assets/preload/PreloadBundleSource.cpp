/*
 * Small adapters fit BundleResourceFunc to the three function slots, which are bound at static
 * initialisation and again by Reset.
 */
#include "src/assets/preload/PreloadBundleSource.h"

#include "src/assets/loaders/BundleResourceFunc.h"

namespace avg {
namespace {

void FacadeLoadByteFile(const std::string& fileName, std::function<void(bool, const ResourceObject&)> done) {
  // The table bundles stay loaded for the run (they are resident bundles),
  // so the loader's reference is kept.
  BundleResourceFunc::LoadByteFile(fileName, [done = std::move(done)](bool ok, const ResourceObject& loaded) {
    // An empty `done` is accepted: the load still runs, but nothing is called back.
    if (done) done(ok, loaded);
  });
}

bool FacadeIsHasABLoader(ENUM_RESTYPE type, const std::string& abName) {
  return BundleResourceFunc::IsHasABLoader(type, abName);
}

void FacadeLoadAssetBundle(ENUM_RESTYPE type, const std::string& abName, std::function<void(bool)> done) {
  // The bundle pointer is not passed on; `done` gets just the outcome.
  BundleResourceFunc::LoadAssetBundle(type, abName, [done = std::move(done)](bool ok, engine::AssetBundle*) {
    if (done) done(ok);
  });
}

}  // namespace

// Initialisation order across source files is not fixed, so static initialisers elsewhere must not
// call these.
PreloadBundleSource::LoadByteFileFn PreloadBundleSource::LoadByteFile = FacadeLoadByteFile;
PreloadBundleSource::IsHasABLoaderFn PreloadBundleSource::IsHasABLoader = FacadeIsHasABLoader;
PreloadBundleSource::LoadAssetBundleFn PreloadBundleSource::LoadAssetBundle = FacadeLoadAssetBundle;

// Assigning destroys a replacement with its captures, so a replacement must not call this while it
// is still running.
void PreloadBundleSource::Reset() {
  LoadByteFile = FacadeLoadByteFile;
  IsHasABLoader = FacadeIsHasABLoader;
  LoadAssetBundle = FacadeLoadAssetBundle;
}

}  // namespace avg
