// The game's styling helpers for engine elements: atlas images on visual
// states, text parameters, alpha and angle, masks, separator bars, frame
// backgrounds, positions by pivot, the cursor and the widgets' default look.
// Scripts reach most of them as the functions of "UI.Qvn".
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvEUIElement;
class CQvEUIIcon;
class CQvnEquipo;

namespace QvnUI {

// The colour of a position type (0 goalkeeper ... 3 forward); white for any other.
CQvEColor GetColorPos(int32_t type);
// Bitmap font by name (kept when unknown), text scale and the text colour of
// the on, over and off roles; then the element fits its caption (an empty
// caption also stops wrapping).
void SetTextParams(CQvEUIElement* element, const char* font, const CQvEColor& colour, float scale);
void SetTextParamsTtf(CQvEUIElement* element, const char* font, int32_t size, const CQvEColor& colour);
// Separator bars placed at (x, y), returned without a parent.
CQvEUIIcon* CreateHBar(float x, float y, float width);
CQvEUIIcon* CreateVBar(float x, float y, float height);
CQvEUIIcon* CreateVBarSolid(float x, float y, float height, const CQvEColor& colour);
// The state's image becomes the atlas image in the colour given.
void SetImage(CQvEUIElement* element, const char* state, const char* name, const CQvEColor& colour,
              const CQvEVector2& border1 = CQvEVector2(0.0f, 0.0f),
              const CQvEVector2& border2 = CQvEVector2(0.0f, 0.0f));
// The same, then the element takes the image's size in pixels.
void SetImageAndSize(CQvEUIElement* element, const char* state, const char* name, const CQvEColor& colour,
                     const CQvEVector2& border1 = CQvEVector2(0.0f, 0.0f),
                     const CQvEVector2& border2 = CQvEVector2(0.0f, 0.0f));
// The atlas image on the state's second layer, drawn through a mask shader
// made from "DA_UI_Mask" (modulated: "DA_UI_Mod2").
void SetMask(CQvEUIElement* element, const char* state, const char* name, const CQvEVector2& border1,
             const CQvEVector2& border2);
void SetImageModulate(CQvEUIElement* element, const char* state, const char* name, const CQvEVector2& border1,
                      const CQvEVector2& border2);
void SetTableMask(CQvEUIElement* element, const char* state, const CQvEColor& colour);
// The element and its whole subtree; with states, "over" and "off" too.
void SetAlphaRecursive(CQvEUIElement* element, float alpha, bool withStates);
// Alpha of the "on" colour and border colour, clamped to [0, 1].
void SetAlpha(CQvEUIElement* element, float alpha);
float GetAlpha(CQvEUIElement* element);
// Alpha of the "on" text colour, clamped to [0, 1].
void SetAlphaText(CQvEUIElement* element, float alpha);
float GetAlphaText(CQvEUIElement* element);
// The "on" image rotated by degrees.
void SetAngle(CQvEUIElement* element, float degrees);
float GetAngle(CQvEUIElement* element);
// Moves the element under a new parent (none: a root), its top-left corner
// where its pivot point stands now; both pivots become the top-left one. A
// parent inside the element's own tree changes nothing.
void ChangeParent(CQvEUIElement* element, CQvEUIElement* parent);
void Scale(CQvEUIElement* element, float sx, float sy);
void SetShadow(CQvEUIElement* element);
// The engine's explanation markup in the game's style.
void CreateExplanation(const char* text, CQvEUIElement* parent, CQvEBox2& outBox, float x, float y,
                       TQvEDArray<CQvEUIElement*>* outLabels, float lineStep = 16.0f);
// The position is the element's point for that pivot; it is stored as the
// top-left position with pivot and parent pivot 0.
void SetPositionWithPivot(CQvEUIElement* element, float x, float y, uint32_t pivot);
void SetPositionWithPivot(CQvEUIElement* element, const CQvEVector2& position, uint32_t pivot);
// A filled box of the colour, without border.
void SetFlatColour(CQvEUIElement* element, const CQvEColor& colour);
void SetBorderWidth(CQvEUIElement* element, int32_t width);
void SetColor(CQvEUIElement* element, const CQvEColor& colour);
void SetTextColor(CQvEUIElement* element, const CQvEColor& colour);
// The atlas image on the "on" image, the element at its size, the colour's alpha given.
void SetAtlasImage(CQvEUIElement* element, const char* name, float alpha);
// The look of the game's input boxes.
bool InitInputStyle(CQvEUIElement* element);
// The interface's mouse cursor: 0 the plain one, 1 to 8 the hands, swap,
// back, add, remove and refused.
void SetCursor(int32_t type);
// The default looks of the engine's widgets, the tooltips and the cursor;
// once, after the atlases are loaded.
void InitDefaultStyles();
// The current screen builds itself again (the windows' close callback).
void RefreshCurrentScreen();
// A club's summary added to the frame: shield, rating, name, flag and league
// line (division and group -1: the club's own); nothing for no club or the free agents.
void BuildTeamFrame(CQvEUIElement* frame, CQvnEquipo* club, int32_t division = -1, int32_t group = -1);

// A caption over a value ("LatoRegular" 14 over "LatoBlack" 22) in a 150 x 54 frame, at its left edge (top-left
// and bottom-left corners) or its right; the labels are named "caption" and "value".
CQvEUIElement* CreateLabelPair(const CQvEString& caption, const CQvEString& value, bool bottomLeft);
// The same in a 210 x 54 frame, both in "LatoRegular" 14 at its right edge, the value in the colour.
CQvEUIElement* CreateLabelPairColor(const CQvEString& caption, const CQvEString& value, const CQvEColor& colour);
// The registry id of a game widget class: entered once, on the first use,
// under the class name with the next game id (the first is 16).
int32_t RegisterElementType(int32_t& id, const char* className, CQvEUIElement* (*make)(),
                            CQvEUIElement* (*copy)(const CQvEUIElement& source));

// An element's integer attribute, stored by a script as a number or as a number's text; `missing` when it is
// absent or its text is no number.
int64_t GetAttrNumber(const CQvEUIElement* element, const char* name, int64_t missing);

} // namespace QvnUI

// The "on" image of a framed background: the plain frame or the card's.
void CreateFrameBackground(CQvEUIElement* element, bool plain);
