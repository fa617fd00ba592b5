#pragma once
// The stadium's drawing through the interface: the club's shield into a
// render target (FieldShields, the stadium's shaders) and the stadium's name
// banner (CQvnStadium::ModelInfo::RenderShieldAndBanner).

class CQvETexture;
class CQvnEquipo;

// Draws the club's shield widget through the interface, centred in the
// square of kQvnClubShieldLayout units at the layout's top-left corner; the
// screens install it at start-up (the stadium lies below them). Without
// it the shield textures stay transparent.
using QvnDrawClubShieldFn = void (*)(const CQvnEquipo* club);
void QvnSetDrawClubShield(QvnDrawClubShieldFn draw);
QvnDrawClubShieldFn QvnDrawClubShield();
inline constexpr float kQvnClubShieldLayout = 105.0f;
// Draws the club's shield into the render-target texture, the square filling
// it over transparent black; false without a device, an interface or the
// target's surface (nothing is drawn then).
bool QvnRenderClubShield(CQvETexture& texture, const CQvnEquipo* club);
