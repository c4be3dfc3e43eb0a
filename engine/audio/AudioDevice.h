#pragma once
// The audio device, through SDL2_mixer. In a window SDL's audio callback pulls
// from our mixer; headless nothing pulls from the device, the frame loop does
// (see AudioSystem), and the device is opened on SDL's dummy driver only so
// that SDL2_mixer can decode compressed audio.
namespace engine {

class AudioMixer;

enum class AudioOutputMode {
  Device,        // SDL's audio callback pulls from the mixer in real time
  HeadlessPull,  // the frame loop pulls one frame's worth of samples per frame
};

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device at the internal format. When Device mode finds no
  // device, or only SDL's dummy driver, it falls back to HeadlessPull
  // (logged); returns the mode in force.
  AudioOutputMode Open(AudioOutputMode requested, AudioMixer& mixer);
  void Close();
  bool IsOpen() const { return mixerOpen_; }

 private:
  bool OpenMixer(bool dummyDriver);

  bool mixerOpen_ = false;
  bool ownsSubsystem_ = false;
  bool hooked_ = false;
};

}  // namespace engine
