#pragma once
// Easing curves of camera moves.
namespace avg {

class CameraTimeSystem {
 public:
};

}  // namespace avg
