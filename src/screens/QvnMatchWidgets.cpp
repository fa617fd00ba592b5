// The game's widgets that the 3-D match's overlays and plates are made of,
// handed to the match (a lower layer) when the program starts.
#include "match/QvnMatchOverlayServices.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIIcon.h"

namespace {

CQvEUIElement* CreateAtlasFrame(const char* image, float x, float y)
{
    CQvEUIFrame* frame = CQvnImageAtlas::CreateQvEUIFrame(image);
    if (frame)
        frame->m_vPos = CQvEVector2(x, y);
    return frame;
}

CQvEUIElement* CreateAtlasIcon(const char* image, float scale)
{
    CQvEUIIcon* icon = CQvnImageAtlas::CreateQvEUIIcon(image);
    if (icon)
    {
        icon->m_fWidth *= scale;
        icon->m_fHeight *= scale;
    }
    return icon;
}

void AddShine(CQvEUIElement* element, float x, int32_t alignRight) { CQvnUIShine::Add(element, x, alignRight != 0); }

CQvEUIElement* CreateShield(const CQvnEquipo* club, int32_t mode) { return new CQvnUIShield(club, mode); }

} // namespace

void QvnInstallMatchWidgets()
{
    SQvnMatchWidgets widgets = QvnMatchWidgets();
    widgets.createAtlasFrame = &CreateAtlasFrame;
    widgets.createAtlasIcon = &CreateAtlasIcon;
    widgets.addShine = &AddShine;
    widgets.createShield = &CreateShield;
    QvnSetMatchWidgets(widgets);
}

namespace {
const bool s_bInstalled = [] {
    QvnInstallMatchWidgets();
    return true;
}();
} // namespace
