#include "screens/widgets/pitch/QvnUIEsquemaGrande2.h"

#include "screens/widgets/pitch/QvnMatchPitchView.h"

CQvnUIEsquemaGrande2::CQvnUIEsquemaGrande2(CQvnEquipo* club, const CQvnPartido* match, bool firstKit, bool mirrored,
                                           int32_t shirts)
    : CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "")
{
    m_Name = "esquema_grande";
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    BuildMatchPitch(this, club, match, firstKit, mirrored, shirts != 0);
}
