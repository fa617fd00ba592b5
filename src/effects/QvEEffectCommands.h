// Commands on the effects playing in the current scene.
#pragma once

// Stops every sub-effect of every effect instance of the current scene.
void StopAllEffects();
