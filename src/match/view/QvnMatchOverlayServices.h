// What the plates and overlays over the 3D match share: the projection of a
// pitch point to the screen, the top layer they live in, and the game's
// widgets they are made of. The widgets belong to a higher layer, which
// installs them at start-up; until it does, plain elements stand in.
#pragma once

#include <cstdint>
#include <functional>

#include "core/math/QvEMath.h"

class CQvEUIElement;
class CQvnEquipo;
class CQvnJugador;
class CQvSoccerPlayer;
class CQvSoccerTeam;

// The point through the current camera and viewport, in screen pixels
// rounded to the nearest integer; true when its depth lies within 0..1.
bool ProjectToScreenPoint(const CQvEVector3& point, CQvEVector2& out);
CQvEVector2 ProjectToScreen(const CQvEVector3& point);
// Screen pixels to interface coordinates.
CQvEVector2 QvnScreenToInterface(const CQvEVector2& pixels);

// Elements over the match live under the last top-level element.
void QvnAddToTopLayer(CQvEUIElement* element);
// The alpha of the element's "on" image (colour and border), clamped to 0..1.
void QvnSetImageAlpha(CQvEUIElement* element, float alpha);
// Runs the drawing inside a viewport over the whole back buffer, then puts
// back the viewport it found.
void QvnDrawOverWholeBuffer(const std::function<void()>& draw);
// A 3D match is on: its match state exists.
bool QvnMatchStateAlive();
// The player still plays in the current match.
bool QvnIsMatchPlayer(const CQvSoccerPlayer* player);
// The match player of that name, or none.
CQvSoccerPlayer* QvnFindMatchPlayer(const char* name);

// A white label in the parent, in the TrueType font at the size, with the
// horizontal alignment (16 left, 1 centred, 8 right).
CQvEUIElement* QvnOverlayLabel(CQvEUIElement* parent, float x, float y, float width, float height, const char* text,
                               const char* font, int32_t size, uint32_t alignment);
// A frame in the parent painted as a filled box of the two colours.
CQvEUIElement* QvnOverlayBox(CQvEUIElement* parent, float x, float y, float width, float height, const CQvEColor& fill,
                             const CQvEColor& border);
// Gives the owner its carrier of the content, made while the point is the
// interface's placement point, with the owner's tooltip placement code.
void QvnCarryOverlay(CQvEUIElement* owner, CQvEUIElement* content, const CQvEVector2& point, int32_t placement,
                     float distance, float second);

// The game's widgets the overlays and plates are made of.
struct SQvnMatchWidgets
{
    // A frame showing the atlas image, sized to it; none without the image.
    CQvEUIElement* (*createAtlasFrame)(const char* image, float x, float y) = nullptr;
    // An icon showing the atlas image at the image's size times the scale.
    CQvEUIElement* (*createAtlasIcon)(const char* image, float scale) = nullptr;
    // A shine over the element's top-right part, `value` from its edge (mode 1: right-aligned).
    void (*addShine)(CQvEUIElement* element, float value, int32_t mode) = nullptr;
    // A club's shield in a mode (0 the background at 90 %, 1 with its border, 2 the background).
    CQvEUIElement* (*createShield)(const CQvnEquipo* club, int32_t mode) = nullptr;
    // An element that carries the content at the interface's placement
    // point, placed by its owner's tooltip placement code.
    CQvEUIElement* (*createAugmentedReality)(CQvEUIElement* owner, CQvEUIElement* content, float first, float distance,
                                             float second) = nullptr;
    // A large shirt of the player with his number, in the kit the match team wears (his club's home or away
    // kit when no team is given); the second shows another player on a shirt made by the first.
    CQvEUIElement* (*createBigShirt)(CQvnJugador* player, bool home, const CQvSoccerTeam* team) = nullptr;
    void (*setBigShirtPlayer)(CQvEUIElement* shirt, CQvnJugador* player, bool home,
                              const CQvSoccerTeam* team) = nullptr;
    // The gradient bar of a value in 0..1, with the label that shows it.
    CQvEUIElement* (*createProgressGradient)(float value, CQvEUIElement* valueLabel) = nullptr;
    // A club's performance circle: its line-up's performance, its defence and attack shares.
    CQvEUIElement* (*createProgressCircle)() = nullptr;
    // The circle (made by createProgressCircle) shows the club.
    void (*setProgressCircleClub)(CQvEUIElement* circle, CQvnEquipo* club) = nullptr;
};
void QvnSetMatchWidgets(const SQvnMatchWidgets& widgets);
const SQvnMatchWidgets& QvnMatchWidgets();

// The interface's placement point, which the carriers take at construction.
extern CQvEVector2 g_vQvnPlacementPoint;
