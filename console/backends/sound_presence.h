#pragma once

namespace rideo {

namespace SoundPresence {
// Whether ALSA's default device may play here: a sound card, a configuration of its own
// (one that routes to a sound server, say) or one named by ALSA_CONFIG_PATH. Asked
// without loading ALSA, so a machine without sound maps nothing of it.
bool likely();
} // namespace SoundPresence
} // namespace rideo
