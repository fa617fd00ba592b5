#include "screens/widgets/QvnUIProgressCircle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "club/QvnEquipo.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnimProperty.h"

namespace {

constexpr float kTurn = 6.2831855f;
constexpr float kOctant = 0.7853982f;
// Below this the two shares count as none: the plain ring.
constexpr float kNoShares = 0.00000011920929f;
constexpr float kCircleSeconds = 0.6f;
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kOrange(0.9490197f, 0.4941177f, 0.02745098f, 1.0f);
const CQvEColor kGreen(0.6156863f, 0.6901961f, 0.227451f, 1.0f);
// Blend values as the device numbers them.
constexpr DWORD kSrcAlpha = 5, kInvSrcAlpha = 6, kCircleBlendOpAdd = 1;

int32_t s_iCircleType = -1;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

uint32_t Pack(CQvEColor colour, float alpha)
{
    colour.r = Clamp01(colour.r);
    colour.g = Clamp01(colour.g);
    colour.b = Clamp01(colour.b);
    colour.a = Clamp01(colour.a * alpha);
    return colour.ToARGB();
}

struct SStyle
{
    const char* back;
    const char* mask;
};
SStyle StyleOf(bool mini, bool small)
{
    if (mini)
        return {"general\\pcircle_mini_back", "general\\pcircle_mini_mask"};
    if (small)
        return {"general\\pcircle_small_back", "general\\pcircle_small_mask"};
    return {"general\\pcircle_back", "general\\pcircle_mask"};
}

// Writes one transformed, textured vertex (format 324); the half pixel as the 2-D tools move it.
void PutVertex(uint8_t*& p, const CQvEVector2& pixel, const CQvEVector2& uv, uint32_t colour)
{
    const float values[4] = {pixel.x * g_tDeviceApp.m_fScale2DX - 0.5f, pixel.y * g_tDeviceApp.m_fScale2DY - 0.5f, 0.5f,
                             0.5f};
    std::memcpy(p, values, sizeof(values));
    p += sizeof(values);
    std::memcpy(p, &colour, 4);
    p += 4;
    std::memcpy(p, &uv.x, 4);
    std::memcpy(p + 4, &uv.y, 4);
    p += 8;
}

CQvEUIElement* MakeCircle() { return new CQvnUIProgressCircle(false, false); }

} // namespace

CQvEUIElement* CopyProgressCircle(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIProgressCircle&>(source);
    auto* copy = new CQvnUIProgressCircle(from.IsMini(), from.IsSmall());
    copy->m_vPos = from.m_vPos;
    copy->m_uPivot = from.m_uPivot;
    copy->m_uParentPivot = from.m_uParentPivot;
    copy->SetPercentageNow(from.GetPercentage());
    copy->SetSubPercentages(from.GetShare(0), from.GetShare(1), false);
    return copy;
}

SQvnPieFan SQvnPieFan::Build(float value)
{
    static const CQvEVector2 kSquare[8] = {{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 0.0f},  {1.0f, 1.0f},
                                           {0.0f, 1.0f},  {-1.0f, 1.0f}, {-1.0f, 0.0f}, {-1.0f, -1.0f}};
    SQvnPieFan fan;
    fan.m_aPoints[0] = CQvEVector2(0.0f, 0.0f);
    const float a = value * kTurn;
    for (uint32_t k = 0; k < 8; ++k)
    {
        const float start = static_cast<float>(k) * kOctant;
        const float end = k == 7 ? kTurn : static_cast<float>(k + 1) * kOctant;
        const CQvEVector2& next = kSquare[(k + 1) % 8];
        CQvEVector2 second;
        if (a >= end)
            second = next;
        else if (a <= start)
            second = CQvEVector2(0.0f, 0.0f);
        else if (k == 0 || k == 3 || k == 4 || k == 7)
            second = CQvEVector2(-std::tan(a) * next.y, next.y);
        else
            second = CQvEVector2(next.x, -next.x / std::tan(a));
        fan.m_aPoints[2 * k + 1] = a > start ? kSquare[k] : CQvEVector2(0.0f, 0.0f);
        fan.m_aPoints[2 * k + 2] = second;
        fan.m_aIndices[3 * k] = 0;
        fan.m_aIndices[3 * k + 1] = 2 * k + 1;
        fan.m_aIndices[3 * k + 2] = 2 * k + 2;
    }
    return fan;
}

void QvnDrawTexturedQuad(const CQvEVector2* corners, const CQvEUIBitmap& frame, uint32_t colour)
{
    if (frame.m_tTexture.IsEmpty())
        return;
    CQvEShader shader = CQvEShader::CreateFromTextureT(frame.m_tTexture, kSrcAlpha, kInvSrcAlpha, kCircleBlendOpAdd);
    g_t2DTools.Flush();
    float x[4], y[4], u[4], v[4];
    const CQvEBox2& t = frame.m_tTexRect;
    const float us[4] = {t.min.x, t.max.x, t.min.x, t.max.x}, vs[4] = {t.min.y, t.min.y, t.max.y, t.max.y};
    for (int i = 0; i < 4; ++i)
    {
        x[i] = corners[i].x * g_tDeviceApp.m_fScale2DX;
        y[i] = corners[i].y * g_tDeviceApp.m_fScale2DY;
        u[i] = us[i];
        v[i] = vs[i];
    }
    CQvE2DTools::WriteCorners(g_tVertexBuffer2D, x, y, u, v, colour);
    g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX1, plat::D3DPT_TRIANGLESTRIP, 2, &shader);
}

int32_t CQvnUIProgressCircle::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iCircleType, "CQvnUIProgressCircle", &MakeCircle, &CopyProgressCircle);
}

CQvnUIProgressCircle::CQvnUIProgressCircle(bool mini, bool small) : m_bMini(mini), m_bSmall(small) { Init(); }

void CQvnUIProgressCircle::Init()
{
    GetTypeId();
    const SStyle style = StyleOf(m_bMini, m_bSmall);
    QvnUI::SetImageAndSize(this, "on", style.back, kWhite);
    const float width = m_fWidth, height = m_fHeight;
    QvnUI::SetImage(this, "mask", style.mask, kWhite);
    CQvEUIImage& mask = GetOrCreateState("mask");
    CQvEShader shader("DA_UI_pcircle");
    // A handle that only names a shader missing from the scene is made from the description.
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI", "DA_UI_pcircle");
    if (const CQvEUIImage::SFrame* layer = mask.FindFrame(0))
        QvESetShaderTexture(shader, 0, layer->m_tTexture);
    mask.m_tShader = shader;
    mask.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    SetImagesOnOverOff("on", "on", "on");
    if (m_bSmall && !m_bMini)
        QvnUI::SetTextParamsTtf(this, "LatoBlack", 16, kWhite);
    else if (!m_bMini)
        QvnUI::SetTextParams(this, "n2", kWhite, 0.6f);
    // The text parameters fit the element to its caption: the picture keeps the size.
    m_fWidth = width;
    m_fHeight = height;
    SetEnabled(false);
    m_fShare0 = m_fShare1 = 0.0f;
    SetPercentageNow(0.0f);
}

void CQvnUIProgressCircle::SetPercentageNow(float value)
{
    m_fPercentage = Clamp01(value);
    SetCaption(CQvEString::FromFormat("%d", static_cast<int32_t>(m_fPercentage * 100.0f)));
}

void CQvnUIProgressCircle::SetPercentage(float value, bool animate)
{
    // Whole hundredths: 0.999 shows 99, never a ring that rounds up.
    value = Clamp01(std::trunc(value * 100.0f) / 100.0f);
    if (!animate)
    {
        SetPercentageNow(value);
        return;
    }
    StopAnimations();
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add((new QvnAnim::TAnimPropertyFunction([this](float v) { SetPercentageNow(v); }, m_fPercentage, value,
                                                   QvnAnim::SCubicBezier()))
                   ->SetTime(kCircleSeconds));
    steps->Add(QvnAnim::MakeCall([this, value] { SetPercentageNow(value); }));
    AddAnimation(steps);
}

void CQvnUIProgressCircle::SetSubPercentage(float value, int32_t index)
{
    value = Clamp01(value);
    if (index == 0)
        m_fShare0 = value;
    else if (index == 1)
        m_fShare1 = value;
}

void CQvnUIProgressCircle::SetSubPercentages(float share0, float share1, bool animate)
{
    share0 = Clamp01(share0);
    share1 = Clamp01(share1);
    if (!animate)
    {
        m_fShare0 = share0;
        m_fShare1 = share1;
        return;
    }
    auto* all = QvnAnim::CQvnAnimSequencerSequencial::Create();
    const float targets[2] = {share0, share1};
    for (int32_t index : {1, 0})
    {
        const float target = targets[index];
        auto* one = QvnAnim::CQvnAnimSequencerSequencial::Create();
        one->Add((new QvnAnim::TAnimPropertyFunction([this, index](float v) { SetSubPercentage(v, index); },
                                                     GetShare(index), target, QvnAnim::SCubicBezier()))
                     ->SetTime(kCircleSeconds));
        one->Add(QvnAnim::MakeCall([this, index, target] { SetSubPercentage(target, index); }));
        all->Add(one);
    }
    AddAnimation(all);
}

void CQvnUIProgressCircle::SetRendimientosTeam(CQvnEquipo* team)
{
    if (!team)
        return;
    const float defence = team->GetProporcionDefensa();
    const float attack = team->GetProporcionDelantera();
    const float whole = defence + attack;
    SetPercentage(team->GetRendimientoTitulares(), true);
    // A club without either share shows the plain ring rather than a division by zero.
    if (whole > 0.0f)
        SetSubPercentages(defence / whole, attack / whole, true);
    else
        SetSubPercentages(0.0f, 0.0f, true);
}

uint32_t CQvnUIProgressCircle::GetPies(SPie* out) const
{
    if (m_fShare0 + m_fShare1 <= kNoShares)
    {
        const CQvEUIImage* on = m_uOnImage < m_arrImages.count ? &m_arrImages[m_uOnImage] : nullptr;
        out[0] = {m_fPercentage, on ? on->m_tColorFill : kWhite};
        return 1;
    }
    out[0] = {0.985f, kOrange};
    out[1] = {m_fShare0, kWhite};
    out[2] = {m_fShare0 - 0.015f, kGreen};
    return 3;
}

void CQvnUIProgressCircle::DrawPie(const CQvEVector2* corners, float value, const CQvEColor& colour)
{
    CQvEUIImage* mask = GetState("mask");
    const CQvEUIImage::SFrame* frame = mask ? mask->FindFrame(0) : nullptr;
    if (!frame || frame->m_tTexture.IsEmpty())
        return;
    const SQvnPieFan fan = SQvnPieFan::Build(value);
    const CQvEVector2 centre = (corners[0] + corners[3]) * 0.5f;
    const CQvEVector2 half = (corners[3] - corners[0]) * 0.5f;
    const CQvEVector2 uvCentre = frame->m_tTexRect.GetCenter();
    const CQvEVector2 uvHalf = (frame->m_tTexRect.max - frame->m_tTexRect.min) * 0.5f;
    const uint32_t packed = Pack(colour, GetAlphaInHierarchy());
    g_t2DTools.Flush();
    g_tVertexBuffer2D.m_iFVF = static_cast<int32_t>(QV_FVF_TL_TEX1);
    auto* p = static_cast<uint8_t*>(g_tVertexBuffer2D.Lock(SQvnPieFan::kIndices * 28));
    if (!p)
        return;
    for (uint32_t index : fan.m_aIndices)
    {
        const CQvEVector2& q = fan.m_aPoints[index];
        PutVertex(p, CQvEVector2(centre.x + q.x * half.x, centre.y + q.y * half.y),
                  CQvEVector2(uvCentre.x + q.x * uvHalf.x, uvCentre.y + q.y * uvHalf.y), packed);
    }
    g_tVertexBuffer2D.Unlock();
    CQvEShader shader = mask->m_tShader;
    g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX1, plat::D3DPT_TRIANGLELIST, SQvnPieFan::kIndices / 3, &shader);
}

void CQvnUIProgressCircle::Draw()
{
    const CQvEBox2 box = GetAbsBox();
    CQvEVector2 corners[4] = {box.min, CQvEVector2(box.max.x, box.min.y), CQvEVector2(box.min.x, box.max.y), box.max};
    for (CQvEVector2& c : corners)
        c = g_pQvEUI ? g_pQvEUI->LayoutToPixels(c.x, c.y) : c;
    const float alpha = GetAlphaInHierarchy();
    const CQvEUIImage* on = m_uOnImage < m_arrImages.count ? &m_arrImages[m_uOnImage] : nullptr;
    if (on)
        if (const CQvEUIImage::SFrame* frame = on->FindFrame(0))
            QvnDrawTexturedQuad(corners, *frame, Pack(on->m_tColorFill, alpha));
    SPie pies[3];
    const uint32_t count = GetPies(pies);
    if (count > 1)
        if (const CQvEUIImage* mask = GetState("mask"))
            if (const CQvEUIImage::SFrame* frame = mask->FindFrame(0))
                QvnDrawTexturedQuad(corners, *frame, Pack(mask->m_tColorFill, alpha));
    for (uint32_t i = 0; i < count; ++i)
        DrawPie(corners, pies[i].value, pies[i].colour);
    if (m_bMini)
        return;
    CQvEColor text = on ? on->m_tTextColor : kWhite;
    text.a *= alpha;
    const float lift = m_bSmall ? 3.0f : 0.0f;
    DrawCaption(CQvEBox2(box.min.x, box.min.y - lift, box.max.x, box.max.y - lift), text);
}
