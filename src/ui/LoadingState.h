#pragma once

namespace avg {

// How far the loading of a command or a form load step has come.
enum class LoadingState { NotLoading = 0, PreLoad = 1, Loading = 2, Complete = 3 };

}  // namespace avg
