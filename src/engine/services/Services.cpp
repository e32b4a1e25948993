/*
 * Forwards vibration requests of positive length to the motor unless the stored switch is nonzero.
 */
#include "engine/services/Services.h"

#include "engine/services/PrefsStore.h"

namespace cb {

bool Haptics::suppressed() const { return !offKey_.empty() && store_.GetInt(offKey_) != 0; }

void Haptics::vibrate(int ms) {
    if (ms <= 0 || suppressed()) return;
    vibration_.vibrate(ms);
}

}  // namespace cb
