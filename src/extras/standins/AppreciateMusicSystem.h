#pragma once
// The music gallery.
namespace avg {

class AppreciateMusicSystem {
 public:
};

}  // namespace avg
