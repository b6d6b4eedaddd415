/*
 * Supplies one process-wide silent performer, built on first use.
 */
#include "platform/haptics/haptic_performer.h"

namespace kelo {

HapticPerformer& HapticPerformer::defaultPerformer() {
    static SilentHapticPerformer performer;
    return performer;
}

} // namespace kelo
