#pragma once
// An AudioSource that lives on a GameObject: it is heard from the object's position and is
// disabled (stopped, refusing to play) while the object is inactive or the component disabled.

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace sv {

class AudioSourceComponent : public Behaviour {
 public:
  AudioSourceComponent();
  explicit AudioSourceComponent(std::shared_ptr<const AudioClip> clip);
  ~AudioSourceComponent() override;

  /// The source itself: clip, pitch, volume, loop, play and the rest. Its position follows the
  /// object (copied when enabled and every frame by the AudioSystem): move the object, not the source.
  AudioSource& Source() { return source; }
  const AudioSource& Source() const { return source; }

  /// Copies the object's world position to the source now.
  void FollowTransform();

  /// Every enabled component on an active object, in the order they were enabled.
  static const std::vector<AudioSourceComponent*>& Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSource source;
};

}  // namespace sv
