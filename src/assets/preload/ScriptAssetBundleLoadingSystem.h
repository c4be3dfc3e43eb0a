#pragma once
// Loading-view events of story bundle loads.
namespace avg {

class ScriptAssetBundleLoadingSystem {};

}  // namespace avg
