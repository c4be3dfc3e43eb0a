#pragma once
// The logo step: the logo form reports here when it has shown its last
// picture, and the application moves on to the start-up preload.
namespace avg {

class GameLogoSystem {
 public:
  // Changes the process to PreLoad.
  void LogoSysComplete();
  // Opens the logo form "uilogo" with no page data. The logo process opens
  // the form itself; this is for callers outside the process flow.
  void ShowLogoUI();
};

}  // namespace avg
