// The player search's criteria panel: its option lists, its controls and
// their locks, the rules that keep them consistent, and the criteria read
// from a search slot and written into it.
#include <algorithm>
#include <cctype>

#include "Lua/QvnTraits.h"
#include "club/QvnBusquedaJugadores.h"
#include "club/QvnMoney.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnUI.h"
#include "screens/scr/QvnDirectorParts.h"
#include "screens/scr/QvnScrBusquedaJugadores.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

using SOption = CQvnScrBusquedaJugadores::SOption;
using TOptions = CQvnScrBusquedaJugadores::TOptions;

constexpr int32_t kAnyPos = QVN_POS_NUMDEPOSICIONES;
constexpr int32_t kAnyDemarcacion = QVN_DEMARCACION_INDEFINIDA;
// The clause ranges are in thousands; "any" reaches 9,999,000 thousand.
constexpr int32_t kAnyClausula = 9999000;
constexpr int64_t kThousand = 1000;

// The demarcations in the list's order: goalkeeper, the defence from right to left, then midfield and attack.
constexpr int32_t kCriteriaDemarcaciones[] = {0x1,   0x2,     0x4,   0x10,   0x20,    0x8,    0x4000, 0x40,   0x80,
                                              0x400, 0x20000, 0x200, 0x8000, 0x10000, 0x1000, 0x800,  0x2000, 0x100};

struct SCriterionRow
{
    const char* key;
    float y;
    bool colourB;
};
// The left column: age, quality, position, demarcation, value and trait.
constexpr SCriterionRow kCriterionRows[CQvnScrBusquedaJugadores::kNumCriterios] = {
    {"SCR_BUSQUEDA_JUGADORES_EDAD", 57.0f, false},   {"SCR_BUSQUEDA_JUGADORES_CALIDAD", 85.0f, true},
    {"SCR_BUSQUEDA_JUGADORES_POS", 113.0f, false},   {"SCR_BUSQUEDA_JUGADORES_DEMARCACION", 141.0f, true},
    {"SCR_BUSQUEDA_JUGADORES_VALOR", 169.0f, false}, {"SCR_BUSQUEDA_JUGADORES_TRAITS", 197.0f, false},
};
// The right column, in the order of the boxes.
constexpr SCriterionRow kCheckRows[CQvnScrBusquedaJugadores::kNumChecks] = {
    {"SCR_BUSQUEDA_JUGADORES_CHECK_LIGA_MY_DIV", 8.0f, false},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_LIGA_OTHER_DIVS", 36.0f, true},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_LIGA_OTRAS", 64.0f, false},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_LIBRES", 92.0f, true},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_COMUN", 130.0f, false},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_NO_COMUN", 158.0f, true},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_ULTIMO", 186.0f, false},
    {"SCR_BUSQUEDA_JUGADORES_CHECK_MARKET", 214.0f, false},
};

SOption CriteriaOption(const CQvEString& text, int32_t low, int32_t high) { return {text, {low, high}}; }

CQvEString CriteriaText(const char* key) { return CQvEString(Translate(key)); }

// The range text: the key's translation, then the currency texts in it.
CQvEString CriteriaRange(const char* key, std::initializer_list<int64_t> amounts)
{
    CQvEString a = amounts.size() > 0 ? FormatCurrency(*amounts.begin()) : CQvEString();
    CQvEString b = amounts.size() > 1 ? FormatCurrency(*(amounts.begin() + 1)) : CQvEString();
    if (amounts.size() > 1)
        return QvEFormatChecked(key, Translate(key), {a, b});
    return QvEFormatChecked(key, Translate(key), {a});
}

bool BeginsWithProfile(const CQvEString& name)
{
    static const char kPrefix[] = "perfil_";
    const char* s = name.c_str();
    for (size_t i = 0; i + 1 < sizeof(kPrefix); ++i)
        if (!s[i] || std::tolower(static_cast<unsigned char>(s[i])) != kPrefix[i])
            return false;
    return true;
}

// The option the dropdown stands on; its index is kept as given, so it is brought into the list.
const SOption& CriteriaSelected(const CQvnUIDropdown* dropdown, const TOptions& options)
{
    static const SOption s_tNone;
    if (options.count == 0)
        return s_tNone;
    const int32_t i = dropdown ? dropdown->GetSelected() : 0;
    return options[static_cast<uint32_t>(std::clamp<int32_t>(i, 0, static_cast<int32_t>(options.count) - 1))];
}

void CriteriaDim(CQvEUIElement* label)
{
    if (!label)
        return;
    QvnUI::SetAlpha(label, 0.4f);
    QvnUI::SetAlphaText(label, 0.4f);
}

} // namespace

// --- the option lists ---------------------------------------------------------------------

void CQvnScrBusquedaJugadores::FillOptionLists()
{
    for (TOptions& list : m_aOptions)
        list.SetCount(0);
    const CQvEString any = CriteriaText("SCR_BUSQUEDA_JUGADORES_ANY");

    TOptions& edad = m_aOptions[E_EDAD];
    edad.Append(CriteriaOption(any, 0, 100));
    const std::pair<int32_t, int32_t> ages[] = {{17, 19}, {20, 22}, {23, 29}, {30, 32}, {33, 100}};
    for (uint32_t i = 0; i < 5; ++i)
    {
        const CQvEString key = CQvEString::FromFormat("SCR_BUSQUEDA_JUGADORES_EDAD_%u", i);
        edad.Append(CriteriaOption(CriteriaText(key.c_str()), ages[i].first, ages[i].second));
    }

    TOptions& calidad = m_aOptions[E_CALIDAD];
    calidad.Append(CriteriaOption(any, 0, 5));
    for (int32_t n = 1; n <= 5; ++n)
    {
        const CQvEString key = CQvEString::FromFormat("SCR_BUSQUEDA_JUGADORES_CALIDAD_%d", n);
        calidad.Append(CriteriaOption(CriteriaText(key.c_str()), n - 1, n));
    }

    TOptions& posicion = m_aOptions[E_POSICION];
    posicion.Append(CriteriaOption(any, kAnyPos, kAnyPos));
    for (int32_t line = 0; line < QVN_POS_NUMDEPOSICIONES; ++line)
        posicion.Append(CriteriaOption(CQvnMain::GetNombrePosicionLargo(line), line, line));

    TOptions& demarcacion = m_aOptions[E_DEMARCACION];
    demarcacion.Append(CriteriaOption(any, kAnyDemarcacion, kAnyDemarcacion));
    for (int32_t bit : kCriteriaDemarcaciones)
        demarcacion.Append(CriteriaOption(CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(bit)), bit, bit));

    TOptions& valor = m_aOptions[E_VALOR];
    valor.Append(CriteriaOption(any, 0, kAnyClausula));
    valor.Append(CriteriaOption(CriteriaRange("SCR_BUSQUEDA_JUGADORES_VALRANGE_2_STR", {10000000}), 0, 10000));
    const std::pair<int32_t, int32_t> ranges[] = {{10000, 29999}, {30000, 59999}, {60000, 99999}};
    for (const auto& [low, high] : ranges)
        valor.Append(CriteriaOption(CriteriaRange("SCR_BUSQUEDA_JUGADORES_VALRANGE_0_STR",
                                                  {low * kThousand, (static_cast<int64_t>(high) + 1) * kThousand}),
                                    low, high));
    valor.Append(CriteriaOption(CriteriaRange("SCR_BUSQUEDA_JUGADORES_VALRANGE_1_STR", {100000000}), 100000, 999999));

    // The traits: the scripts' names, those of the managers' profiles left out; name 0 stands for any.
    m_arrTraits.SetCount(0);
    m_arrTraits.Append(CQvEString());
    TQvEDArray<CQvEString> names;
    CQvnTraits::List(names);
    for (const CQvEString& name : names)
        if (!name.IsEmpty() && !BeginsWithProfile(name))
            m_arrTraits.Append(name);
    TOptions& trait = m_aOptions[E_TRAIT];
    trait.Append(CriteriaOption(any, 0, 0));
    for (uint32_t k = 1; k < m_arrTraits.count; ++k)
    {
        CQvEString key;
        key.AssignUpper(CQvEString("TRAIT_") + m_arrTraits[k]);
        trait.Append(CriteriaOption(CriteriaText(key.c_str()), static_cast<int32_t>(k), static_cast<int32_t>(k)));
    }
}

CQvnUIDropdown* CQvnScrBusquedaJugadores::CreateCriterionDropdown(CQvEUIElement* parent, float x, float y,
                                                                  const TOptions& options)
{
    const float shown = static_cast<float>(std::min<uint32_t>(options.count, 5));
    auto* dropdown = new CQvnUIDropdown(300.0f, 320.0f, shown * 40.0f + 10.0f);
    for (const SOption& option : options)
        dropdown->AddOption(option.first);
    dropdown->m_vPos = CQvEVector2(x, y + 2.0f);
    if (parent)
        parent->AddElement(dropdown);
    return dropdown;
}

void CQvnScrBusquedaJugadores::SelectOption(CQvnUIDropdown* dropdown, const TOptions& options, int32_t low,
                                            int32_t high)
{
    if (!dropdown)
        return;
    int32_t found = 0;
    for (uint32_t i = 0; i < options.count; ++i)
        if (options[i].second.first == low && options[i].second.second == high)
            found = static_cast<int32_t>(i);
    dropdown->SetSelected(found, false);
}

// --- the panel ------------------------------------------------------------------------------

bool CQvnScrBusquedaJugadores::IsCriterionLocked(uint32_t criterio, float calidad, bool idle)
{
    if (!idle)
        return true;
    switch (criterio)
    {
    case E_DEMARCACION: return calidad < 0.4f;
    case E_VALOR:
    case E_TRAIT: return calidad < 0.2f;
    default: return false;
    }
}

bool CQvnScrBusquedaJugadores::IsCheckLocked(uint32_t check, float calidad, bool idle, int32_t division)
{
    if (!idle)
        return true;
    switch (check)
    {
    // Below 0.2 only the box that stands for the top division of the manager's own league can change.
    case E_MY_DIV: return division != 0 && calidad < 0.2f;
    case E_OTHER_DIVS: return division != 1 && calidad < 0.2f;
    case E_OTRAS: return calidad < 0.2f;
    case E_LIBRES: return calidad < 0.8f;
    case E_COMUN: return calidad < 0.4f;
    case E_NO_COMUN:
    case E_ULTIMO: return calidad < 0.6f;
    default: return false;
    }
}

void CQvnScrBusquedaJugadores::BuildCriteriaPanel(bool idle, float calidad, int32_t division)
{
    FillOptionLists();

    m_pCriterios = new CQvEUIFrame(237.0f, 110.0f, 888.0f, 250.0f, "");
    m_pCriterios->m_Name = "busqueda_criterios";
    m_pCriterios->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    QvnUI::SetFlatColour(m_pCriterios, QvnDirectorUI::kPanelBlack);
    m_pCriterios->GetOrCreateState("on").m_tColorBorder = QvnDirectorUI::kPanelBlack;
    AddElement(m_pCriterios);
    CQvEUILabel* title = QvnDirectorUI::Label(m_pCriterios, CriteriaText("SCR_BUSQUEDA_JUGADORES_CRITERIOS"),
                                              "LatoRegular", 22, QvnDirectorUI::kWhite);
    title->m_vPos = CQvEVector2(18.0f, 17.0f);

    for (uint32_t c = 0; c < kNumCriterios; ++c)
    {
        const SCriterionRow& row = kCriterionRows[c];
        QvnDirectorUI::Stripe(m_pCriterios, 14.0f, row.y, 470.0f, 28.0f,
                              row.colourB ? QvnDirectorUI::kStripeB : QvnDirectorUI::kStripeA);
        CQvEUILabel* label =
            QvnDirectorUI::Label(m_pCriterios, CriteriaText(row.key), "LatoRegular", 16, QvnDirectorUI::kGrey);
        QvnUI::SetPositionWithPivot(label, 27.0f, row.y + 10.0f, CQvEUIElement::ALIGN_MIDDLE_LEFT);
        m_apCriterioLabels[c] = label;
    }
    // Bottom to top, so that an upper list unfolds over the dropdowns below it.
    for (uint32_t c = kNumCriterios; c-- > 0;)
    {
        m_apDropdowns[c] = CreateCriterionDropdown(m_pCriterios, 186.0f, kCriterionRows[c].y, m_aOptions[c]);
        m_apDropdowns[c]->m_Name = CQvEString::FromFormat("busqueda_criterio_%u", c);
    }

    for (uint32_t b = 0; b < kNumChecks; ++b)
    {
        const SCriterionRow& row = kCheckRows[b];
        QvnDirectorUI::Stripe(m_pCriterios, 536.0f, row.y, 330.0f, 28.0f,
                              row.colourB ? QvnDirectorUI::kStripeB : QvnDirectorUI::kStripeA);
        CQvEUILabel* label =
            QvnDirectorUI::Label(m_pCriterios, CriteriaText(row.key), "LatoRegular", 16, QvnDirectorUI::kGrey);
        QvnUI::SetPositionWithPivot(label, 540.0f, row.y + 11.0f, CQvEUIElement::ALIGN_MIDDLE_LEFT);
        m_apCheckLabels[b] = label;
        auto* box = new CQvEUICheckBox();
        box->m_Name = CQvEString::FromFormat("busqueda_check_%u", b);
        box->m_fWidth = 22.0f;
        box->m_fHeight = 22.0f;
        QvnUI::SetPositionWithPivot(box, 845.0f, row.y + 12.0f, CQvEUIElement::ALIGN_CENTRE);
        m_pCriterios->AddElement(box);
        m_apChecks[b] = box;
    }

    for (uint32_t c = 0; c < kNumCriterios; ++c)
        if (IsCriterionLocked(c, calidad, idle))
        {
            CriteriaDim(m_apCriterioLabels[c]);
            m_apDropdowns[c]->SetEnabled(false);
        }
    for (uint32_t b = 0; b < kNumChecks; ++b)
        if (IsCheckLocked(b, calidad, idle, division))
        {
            CriteriaDim(m_apCheckLabels[b]);
            m_apChecks[b]->SetEnabled(false);
        }

    for (CQvnUIDropdown* dropdown : m_apDropdowns)
        dropdown->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnCriterionChanged, this);
    for (CQvEUICheckBox* box : m_apChecks)
        box->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnCriterionChanged, this);

    if (!idle)
        for (CQvEUIElement* child : m_pCriterios->m_aChildren)
            QvnUI::SetAlphaRecursive(child, 0.4f, true);
}

void CQvnScrBusquedaJugadores::OnCriterionChanged(CQvEUIElement* sender, void* screen)
{
    static_cast<CQvnScrBusquedaJugadores*>(screen)->ValidateCriteria(sender);
}

void CQvnScrBusquedaJugadores::ValidateCriteria(CQvEUIElement* changed)
{
    CQvnUIDropdown* posicion = m_apDropdowns[E_POSICION];
    CQvnUIDropdown* demarcacion = m_apDropdowns[E_DEMARCACION];
    if (changed && changed == posicion && demarcacion)
        demarcacion->SetSelected(0, false);
    else if (changed && changed == demarcacion && posicion)
        posicion->SetSelected(0, false);

    for (uint32_t b = E_COMUN; b < kNumChecks; ++b)
        if (changed && changed == m_apChecks[b] && m_apChecks[b]->IsChecked())
            for (uint32_t other = E_COMUN; other < kNumChecks; ++other)
                if (other != b && m_apChecks[other])
                    m_apChecks[other]->SetChecked(false);

    bool criterion = false;
    for (uint32_t c = 0; c < kNumCriterios; ++c)
        criterion = criterion || (m_apDropdowns[c] && m_apDropdowns[c]->GetSelected() != 0);
    bool scope = false;
    for (uint32_t b = E_MY_DIV; b <= E_LIBRES; ++b)
        scope = scope || (m_apChecks[b] && m_apChecks[b]->IsChecked());
    if (m_pBuscar)
        m_pBuscar->SetEnabled(criterion && scope);
}

void CQvnScrBusquedaJugadores::FillCriteria(const CQvnBusquedaJugadores& slot)
{
    if (slot.m_iEstado == CQvnBusquedaJugadores::E_INACTIVA)
    {
        for (CQvnUIDropdown* dropdown : m_apDropdowns)
            if (dropdown)
                dropdown->SetSelected(0, false);
        for (CQvEUICheckBox* box : m_apChecks)
            if (box)
                box->SetChecked(false);
        if (m_apChecks[E_MY_DIV])
            m_apChecks[E_MY_DIV]->SetChecked(true);
        ValidateCriteria(this);
        return;
    }
    SelectOption(m_apDropdowns[E_EDAD], m_aOptions[E_EDAD], slot.m_iEdadMin, slot.m_iEdadMax);
    SelectOption(m_apDropdowns[E_CALIDAD], m_aOptions[E_CALIDAD], slot.m_iEstrellasMin, slot.m_iEstrellasMax);
    SelectOption(m_apDropdowns[E_DEMARCACION], m_aOptions[E_DEMARCACION], slot.m_iDemarcacion, slot.m_iDemarcacion);
    SelectOption(m_apDropdowns[E_POSICION], m_aOptions[E_POSICION], slot.m_iPos, slot.m_iPos);
    SelectOption(m_apDropdowns[E_VALOR], m_aOptions[E_VALOR], static_cast<int32_t>(slot.m_iRescisionMin / kThousand),
                 static_cast<int32_t>(slot.m_iRescisionMax / kThousand));
    int32_t trait = 0;
    for (uint32_t k = 0; k < m_arrTraits.count; ++k)
        if (m_arrTraits[k] == slot.m_sTrait.c_str())
        {
            trait = static_cast<int32_t>(k);
            break;
        }
    if (m_apDropdowns[E_TRAIT])
        m_apDropdowns[E_TRAIT]->SetSelected(trait, false);
    const bool flags[kNumChecks] = {slot.m_bLigaMyDiv,    slot.m_bLigaOtherDivs,     slot.m_bLigaOtras, slot.m_bLibres,
                                    slot.m_bComunitarios, slot.m_bExtracomunitarios, slot.m_bLastYear,  slot.m_bMarket};
    for (uint32_t b = 0; b < kNumChecks; ++b)
        if (m_apChecks[b])
            m_apChecks[b]->SetChecked(flags[b]);
}

void CQvnScrBusquedaJugadores::WriteCriteria(CQvnBusquedaJugadores& slot) const
{
    const auto option = [this](uint32_t c) -> const std::pair<int32_t, int32_t>& {
        return CriteriaSelected(m_apDropdowns[c], m_aOptions[c]).second;
    };
    slot.m_iEdadMin = option(E_EDAD).first;
    slot.m_iEdadMax = option(E_EDAD).second;
    slot.m_iEstrellasMin = option(E_CALIDAD).first;
    slot.m_iEstrellasMax = option(E_CALIDAD).second;
    slot.m_iDemarcacion = option(E_DEMARCACION).first;
    slot.m_iPos = option(E_POSICION).first;
    slot.m_iRescisionMin = static_cast<int64_t>(option(E_VALOR).first) * kThousand;
    slot.m_iRescisionMax = static_cast<int64_t>(option(E_VALOR).second) * kThousand + 999;
    const auto ticked = [this](uint32_t b) { return m_apChecks[b] && m_apChecks[b]->IsChecked(); };
    slot.m_bLigaMyDiv = ticked(E_MY_DIV);
    slot.m_bLigaOtherDivs = ticked(E_OTHER_DIVS);
    slot.m_bLigaOtras = ticked(E_OTRAS);
    slot.m_bLibres = ticked(E_LIBRES);
    slot.m_bComunitarios = ticked(E_COMUN);
    slot.m_bExtracomunitarios = ticked(E_NO_COMUN);
    slot.m_bLastYear = ticked(E_ULTIMO);
    slot.m_bMarket = ticked(E_MARKET);
    const int32_t k = m_apDropdowns[E_TRAIT] ? m_apDropdowns[E_TRAIT]->GetSelected() : 0;
    slot.m_sTrait =
        k > 0 && static_cast<uint32_t>(k) < m_arrTraits.count ? m_arrTraits[static_cast<uint32_t>(k)] : CQvEString();
}
