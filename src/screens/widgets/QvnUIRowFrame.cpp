#include "screens/widgets/QvnUIRowFrame.h"

#include "Lua/Lua/LuaParams.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

const CQvEColor kFrameColour(0.0745098f, 0.0705882f, 0.0627451f, 1.0f);
const CQvEColor kEvenRowColour(0.0941177f, 0.0941177f, 0.0823529f, 1.0f);
// The card's first player: no player's address.
const char kNoPlayerYet = 0;

} // namespace

CQvnUIRowFrame::CQvnUIRowFrame(float width, float rowHeight, uint32_t rows)
    : CQvEUIFrame(0.0f, 0.0f, width, rowHeight * static_cast<float>(rows), "")
{
    Init(width, rowHeight, rows);
}

void CQvnUIRowFrame::Init(float width, float rowHeight, uint32_t rows)
{
    m_uFlags &= ~FLAG_CLIP_CHILDREN;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = kFrameColour;
    m_arrRows.SetCount(rows);
    for (uint32_t i = 0; i < rows; ++i)
    {
        auto* row = new CQvEUIIcon(0.0f, rowHeight * static_cast<float>(i), width, rowHeight, "");
        row->InitIcon();
        CQvEUIImage& look = row->GetOrCreateState("on");
        if (i % 2 == 0)
        {
            look.m_uPaint = CQvEUIImage::E_BOX_FILLED;
            look.m_tColorFill = kEvenRowColour;
        }
        else
        {
            look.m_uPaint = CQvEUIImage::E_NONE;
            look.m_tColorFill = kFrameColour;
        }
        m_arrRows[i] = row;
        AddElement(row);
    }
}

CQvnUIPlayerCard::CQvnUIPlayerCard(CQvnEquipo* team) : m_pPlayer(&kNoPlayerYet), m_pTeam(team) {}

void CQvnUIPlayerCard::SetPlayer(CQvnJugador* player)
{
    if (m_pPlayer == player)
        return;
    while (m_aChildren.count > 0)
    {
        CQvEUIElement* last = m_aChildren[m_aChildren.count - 1];
        RemoveElement(last);
        delete last;
    }
    m_pPlayer = player;
    CLuaParams call = LuaGetGlobal("CreateProcard");
    QvnPushTablaElement(call, this, "UIFrame");
    LuaPushObject(call, player, "Jugador");
    LuaPushObject(call, m_pTeam, "Equipo");
    call.Call();
}

void CQvnUIPlayerCard::Refresh()
{
    const void* shown = m_pPlayer;
    if (shown == &kNoPlayerYet)
        return;
    m_pPlayer = &kNoPlayerYet;
    SetPlayer(static_cast<CQvnJugador*>(const_cast<void*>(shown)));
}

void CQvnUIPlayerCard::SetBackgroundAlpha(float alpha) { GetOrCreateState("on").m_tColorFill.a = alpha; }

void CQvnUIPlayerCard::SetBackgroundGrey(float grey)
{
    m_fGrey = grey;
    CQvEColor& fill = GetOrCreateState("on").m_tColorFill;
    fill.r = grey;
    fill.g = grey;
    fill.b = grey;
}
