#pragma once
// The audio device, through SDL2_mixer. In a window SDL's audio callback pulls
// from our mixer. Headless nothing pulls from the device, the frame loop does
// (see AudioSystem), so no device is opened: SDL's dummy driver would run an
// audio thread of its own (and take up to 50 ms to stop at exit). Only a
// sound that SDL2_mixer alone decodes (not WAV, not Ogg Vorbis) opens it
// then, on the dummy driver, through OpenForDecoding.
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

  // Opens the headless device on SDL's dummy driver for SDL2_mixer's
  // decoders, the first time a sound needs them; false when there is no
  // headless device or it does not open (logged once).
  static bool OpenForDecoding();

 private:
  bool OpenMixer(bool dummyDriver);

  bool mixerOpen_ = false;
  bool ownsSubsystem_ = false;
  bool hooked_ = false;
  bool decoderTried_ = false;
  static inline AudioDevice* headless_ = nullptr;  // the headless device, which opens on demand
};

}  // namespace engine
