// What the stadium view's pieces share: its shaders (drawn without the swipe
// contexts), the global shader-context values it reads and writes, the
// objects it files in its own scene, its invisible hot-spots and the label
// of its tooltips.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "render/shaders/QvEShader.h"

class CQvE3DObject;
class CQvEScene;
class CQvEUIElement;

// The shader of that name on the effect (made when the scene lacks it),
// drawn with every context bit but those of "swipe_total" and "swipe".
CQvEShader QvnStadiumShader(const char* effect, const char* name);
void QvnWriteShaderFloat(CQvEShader& shader, const char* name, float value);
void QvnWriteShaderColour(CQvEShader& shader, const char* name, const CQvEColor& colour);
// The shader's texture stage takes the texture of that name.
void QvnSetShaderTextureNamed(CQvEShader& shader, uint32_t stage, const char* texture);

// A global shader-context value by name; a name the engine has not
// registered is left alone and reads as the fallback.
void QvnSetContextFloat(const char* name, float value);
float QvnContextFloat(const char* name, float fallback);

// The registered type of the plain objects, "generic_object".
int QvnGenericObjectType();
// The object joins the scene as one of its plain objects.
void QvnAdoptIntoScene(CQvEScene& scene, CQvE3DObject* object);
// The object leaves the scene's lists and is deleted.
void QvnDeleteFromScene(CQvEScene& scene, CQvE3DObject* object);
// Every object of the type leaves the scene and is deleted (never pooled:
// the view's objects are of its own classes).
void QvnDeleteAllOfType(CQvEScene& scene, int type);

// A child element that shows nothing and takes the mouse: zero size, a
// transparent fill.
CQvEUIElement* QvnInvisibleElement();
// The text of a tooltip as the callouts show it: "LatoRegular" 20 in white,
// lines of 24, no margins, at most 600 wide.
CQvEUIElement* QvnStadiumTooltipLabel(const CQvEString& text);
