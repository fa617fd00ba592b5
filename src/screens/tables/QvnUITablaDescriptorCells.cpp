// The player cells a table fills from the program: a fixed vocabulary of
// cell names, each filled when the row holds an element of that name.
#include <algorithm>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"
#include "screens/windows/QvnPlayerWindow.h"

namespace {

const CQvEColor kCellWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kCellRed(1.0f, 0.0f, 0.0f, 1.0f);
const CQvEColor kCellGreen(0.0f, 1.0f, 0.0f, 1.0f);
constexpr float kCellStarsScale = 0.6666667f;

void OpenPlayerCard(CQvEUIElement*, void* player) { new CQvnPlayerWindow(static_cast<CQvnJugador*>(player)); }

void SetCellText(CQvEUIElement* cell, const CQvEString& text) { cell->SetCaption(text); }

} // namespace

void CQvnUITablaDescriptorModularJugs::FillPlayerCells(CQvEUIElement* row, CQvnJugador* player, uint32_t index,
                                                       bool withModifiers, bool trendColours)
{
    FillPlayerCellsOf(this, row, player, index, withModifiers, trendColours);
}

void CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(CQvnUITablaDescriptorModularJugs* rowItems, CQvEUIElement* row,
                                                         CQvnJugador* player, uint32_t index, bool withModifiers,
                                                         bool trendColours)
{
    if (!row || !player)
        return;
    const bool libre = player->m_iEquipo == 0;
    if (auto* edit = dynamic_cast<CQvnUIEditLabel*>(row->FindChild("edit_name")); edit && rowItems)
    {
        edit->SetCaption(player->m_sNombreL);
        // After its place in the list: the list keeps its order, the tab steps follow the rows.
        if (rowItems->GetRowItem(index))
            edit->m_iTabOrder = 1000 + static_cast<int32_t>(index);
        edit->SetAttrNumber("index", index);
        CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
        CQvnSIP* sip = user ? user->GetSIP() : nullptr;
        const std::vector<CQvnSIP::CMessage*> messages =
            sip ? sip->GetPlayerMessages(player) : std::vector<CQvnSIP::CMessage*>();
        if (!messages.empty())
        {
            edit->GetOrCreateState("on").m_tTextColor = kCellRed;
            const CQvnSIP::CMessage* first = messages.front();
            edit->SetToolTip((first->textShort.IsEmpty() ? first->textLong : first->textShort).c_str());
        }
    }
    if (CQvEUIElement* cell = row->FindChild("label_name"))
        SetCellText(cell, player->m_sNombreL);
    if (CQvEUIElement* cell = row->FindChild("dorsal"))
        SetCellText(cell, CQvEString::FromFormat("%u", static_cast<uint32_t>(player->m_uDorsal)));
    if (CQvEUIElement* cell = row->FindChild("flag"))
        QvnUI::SetImage(
            cell, "on",
            CQvEString::FromFormat("flags\\flag_%s", CQvnMain::GetIdentificadorPais(player->m_uPais).c_str()).c_str(),
            kCellWhite);
    if (auto* stars = dynamic_cast<CQvnUIMediaJugador*>(row->FindChild("media")))
        stars->InitJugador(player->GetEquipo(), player, kCellStarsScale);
    if (auto* moral = dynamic_cast<CQvnUIMoral*>(row->FindChild("moral")))
        moral->Init(player);
    if (CQvEUIElement* cell = row->FindChild("ef"))
        SetCellText(cell, CQvEString::FromFormat("%u", player->m_tEfectos.ApplyEffect(
                                                           "EstadoForma", player->m_tEstadoForma.GetValorConBono())));
    if (CQvEUIElement* cell = row->FindChild("cansancio"))
        SetCellText(cell, CQvEString::FromFormat("%d", static_cast<int32_t>(player->GetCansancio().GetValor())));

    static const struct
    {
        const char* cell;
        int32_t kind;
        const char* effect;
    } kAttributes[] = {{"ve", E_PARAM_VELOCIDAD, "Velocidad"},
                       {"de", E_PARAM_DEFENSA, "Defensa"},
                       {"pa", E_PARAM_PASE, "Pase"},
                       {"re", E_PARAM_REGATE, "Regate"},
                       {"ti", E_PARAM_TIRO, "Tiro"}};
    for (const auto& a : kAttributes)
    {
        CQvEUIElement* cell = row->FindChild(a.cell);
        if (!cell)
            continue;
        const SParametro& p = player->m_aParametros[a.kind];
        const int32_t value =
            std::min(99, static_cast<int32_t>(p.act) + (withModifiers ? static_cast<int32_t>(p.mod) : 0));
        SetCellText(cell, CQvEString::FromFormat("%d", player->m_tEfectos.ApplyEffect(a.effect, value)));
        CQvEColor colour = kCellWhite;
        if (trendColours && p.semanas < 0)
            colour = kCellRed;
        else if (trendColours && p.semanas > 0)
            colour = kCellGreen;
        QvnUI::SetTextColor(cell, colour);
    }

    if (CQvEUIElement* cell = row->FindChild("posicion_icon"))
    {
        static const char* const kIcons[] = {"alineacion\\ico_portero", "alineacion\\ico_defensa",
                                             "alineacion\\ico_centro", "alineacion\\ico_delantero"};
        const int32_t pos = std::clamp(player->GetPosicion(), 0, 3);
        QvnUI::SetImageAndSize(cell, "on", kIcons[pos], QvnUI::GetColorPos(pos));
    }
    if (CQvEUIElement* cell = row->FindChild("posicion_label"))
        SetCellText(cell, CQvnMain::GetNombrePosicion(player->GetPosicion()));
    if (CQvEUIElement* cell = row->FindChild("mini_campo"))
    {
        if (auto* pitch = dynamic_cast<CQvnUIMiniCampo*>(cell))
            pitch->SetPlayer(player);
        cell->SetAttrObject("player", player, "Jugador");
    }
    const int32_t first = player->GetDemarcacion(0);
    if (CQvEUIElement* cell = row->FindChild("demarcacion_default"))
    {
        SetCellText(cell, CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(first)));
        cell->SetAttrObject("player", player, "Jugador");
    }
    if (CQvEUIElement* cell = row->FindChild("demarcacion"))
    {
        SetCellText(cell, CQvnMain::GetNombreDemarcacion(
                              static_cast<uint32_t>(first != 0 ? first : QVN_DEMARCACION_INDEFINIDA)));
        cell->SetAttrObject("player", player, "Jugador");
    }
    if (CQvEUIElement* cell = row->FindChild("ver_ficha"))
        cell->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &OpenPlayerCard, player);
    if (CQvEUIElement* cell = row->FindChild("ficha"))
        SetCellText(cell, player->m_iFicha == 0 || libre ? CQvEString(Translate("SCR_DIRECCIONDEPORTIVA_SIN_FICHA"))
                                                         : FormatCurrency(player->m_iFicha));
    if (CQvEUIElement* cell = row->FindChild("rescision"))
        SetCellText(cell, player->m_iRescision == 0 || libre ? CQvEString(Translate("SCR_DIRECCIONDEPORTIVA_LIBRE"))
                                                             : FormatCurrency(player->m_iRescision));
    if (CQvEUIElement* cell = row->FindChild("ofertas"))
        SetCellText(cell, CQvEString::FromFormat("%u", player->GetNumOfertas(true, false)));
    if (CQvEUIElement* cell = row->FindChild("years_contrato"))
        SetCellText(cell, CQvEString::FromFormat("%d", player->GetYearsContrato()));
}
