#include "effects/QvEEffectCommands.h"

// Pending: tells every sub-effect instance of every "fx_instance" object to stop, dropping those that may be deleted.
void StopAllEffects() {}
