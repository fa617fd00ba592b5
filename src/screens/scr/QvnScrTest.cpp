#include "screens/scr/QvnScrTest.h"

#include "screens/QvnImageAtlas.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"

void CQvnScrTest::Init()
{
    auto* button = new CQvEUIButton;
    button->m_Name = "Elemento";
    button->m_vPos = CQvEVector2(500.0f, 500.0f);
    CQvnImageAtlas::SetStateImage(button->GetOrCreateState("on"), "copas_local\\copa_copa", CQvEVector2(0.0f, 0.0f),
                                  CQvEVector2(0.0f, 0.0f));
    const SAtlasImage& cup = CQvnImageAtlas::GetInstance().GetImage("copas_local\\copa_copa");
    button->m_fWidth = cup.m_fW > 0.0f ? cup.m_fW : 64.0f;
    button->m_fHeight = cup.m_fH > 0.0f ? cup.m_fH : 64.0f;
    AddElement(button);

    auto* square = new CQvEUIIcon;
    square->m_vPos = CQvEVector2(1200.0f, 400.0f);
    square->m_fWidth = 400.0f;
    square->m_fHeight = 400.0f;
    CQvEUIImage& on = square->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.733333f);
    on.m_iBorderWidth = 0;
    AddElement(square);
    CallLua("Init");
}
